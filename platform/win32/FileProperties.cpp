#include "platform/FileProperties.h"

#include <windows.h>

#include <winver.h>

#include "platform/win32/Wow64RedirectionOff.h"

namespace platform {
namespace {

// The version library's own entry points, in the contract's types. The two
// that take a file name see it as 64-bit programs do.

std::uint32_t GetFileVersionInfoSizeA(const char* path, std::uint32_t* handle) {
    DWORD unused = 0;
    const Wow64RedirectionOff namesAsTheyAre;
    const DWORD size = ::GetFileVersionInfoSizeA(path, &unused);
    *handle = unused;
    return size;
}

bool GetFileVersionInfoA(const char* path, std::uint32_t handle, std::uint32_t size, void* block) {
    const Wow64RedirectionOff namesAsTheyAre;
    return ::GetFileVersionInfoA(path, handle, size, block) != 0;
}

bool VerQueryValueA(void* block, const char* subBlock, void** value, std::uint32_t* length) {
    UINT bytes = 0;
    const bool found = ::VerQueryValueA(block, subBlock, value, &bytes) != 0;
    *length = bytes;
    return found;
}

}  // namespace

const FileProperties& SystemFileProperties() {
    static constexpr FileProperties kSystem{&GetFileVersionInfoSizeA, &GetFileVersionInfoA,
                                            &VerQueryValueA};
    return kSystem;
}

}  // namespace platform
