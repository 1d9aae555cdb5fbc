// Fuzz target: the version lookup a check makes (resource, translation,
// "FileVersion"), through our reader of program files, on arbitrary bytes
// written to a file; then the fixed record at the root, whose text (in a
// malformed file) is converted too. The reader must answer or find nothing,
// and never touch memory outside what it owns.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/ScratchFile.h"
#include "platform/FileProperties.h"
#include "report/FileVersionLookup.h"

namespace {

void QueryRoot(const platform::FileProperties& reader, const std::string& path) {
    std::uint32_t handle = 0;
    std::vector<std::uint8_t> block(reader.GetFileVersionInfoSizeA(path.c_str(), &handle));
    if (block.empty() ||
        !reader.GetFileVersionInfoA(path.c_str(), handle, static_cast<std::uint32_t>(block.size()),
                                    block.data())) {
        return;
    }
    void* value = nullptr;
    std::uint32_t length = 0;
    reader.VerQueryValueA(block.data(), "\\", &value, &length);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const ScratchFile scratch;
    const std::string path = scratch.Write(data, size);
    const platform::FileProperties& reader = platform::ReaderFileProperties();
    report::LookUpFileVersion(path, reader);
    QueryRoot(reader, path);
    return 0;
}
