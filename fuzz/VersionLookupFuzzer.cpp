// Fuzz target: the version lookup a check makes (resource, translation,
// "FileVersion"), through our reader of program files, on arbitrary bytes
// written to a file; then the fixed record at the root, whose text (in a
// malformed file) is converted too. The reader must answer or find nothing,
// and never touch memory outside what it owns.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "platform/FileProperties.h"
#include "platform/Utf8Path.h"
#include "report/FileVersionLookup.h"

namespace {

// One scratch file per process, rewritten for every input.
class ScratchFile {
public:
    ScratchFile()
        : path_(std::filesystem::temp_directory_path() /
                ("crc32check-fuzz-" + std::to_string(std::random_device{}()) + ".bin")) {}
    ~ScratchFile() {
        std::error_code ignored;  // a scratch file left behind harms nothing
        std::filesystem::remove(path_, ignored);
    }

    std::string Write(const std::uint8_t* data, std::size_t size) const {
        std::ofstream(path_, std::ios::binary | std::ios::trunc)
            .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
        return platform::Utf8FromPath(path_);
    }

private:
    std::filesystem::path path_;
};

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
