// libFuzzer target: our reader of program files on arbitrary bytes, through
// the whole lookup a check makes (resource, translation, "FileVersion").
// Built and run by scripts/fuzz, with the address and undefined-behaviour
// sanitizers.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "platform/VersionLibrary.h"
#include "platform/VersionResource.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto resource = platform::version::ReadVersionResource({data, size});
    if (resource.empty()) {
        return 0;
    }
    // The block as GetFileVersionInfoA would fill it: the resource, then room.
    std::vector<std::uint8_t> block(platform::reader::BlockSizeFor(resource.size()));
    std::memcpy(block.data(), resource.data(), resource.size());
    void* value = nullptr;
    std::uint32_t length = 0;
    std::uint8_t translation[4] = {};
    if (platform::reader::VerQueryValueA(block.data(), "\\VarFileInfo\\Translation", &value,
                                         &length)) {
        std::memcpy(translation, value, length < 4 ? length : 4);
    }
    char name[64];
    std::snprintf(name, sizeof name, "\\StringFileInfo\\%02X%02X%02X%02X\\FileVersion",
                  translation[1], translation[0], translation[3], translation[2]);
    if (platform::reader::VerQueryValueA(block.data(), name, &value, &length)) {
        const auto* text = static_cast<const char*>(value);
        volatile std::size_t seen =
            strnlen(text, block.data() + block.size() - static_cast<const std::uint8_t*>(value));
        (void)seen;
    }
    platform::reader::VerQueryValueA(block.data(), "\\", &value, &length);
    return 0;
}
