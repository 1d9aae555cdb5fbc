#pragma once
// One scratch file per fuzz process, rewritten for every input, for
// targets that read what a file holds.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "platform/Utf8Path.h"

class ScratchFile {
public:
    ScratchFile()
        : path_(std::filesystem::temp_directory_path() /
                ("crc32check-fuzz-" + std::to_string(std::random_device{}()) + ".bin")) {}
    ~ScratchFile() {
        std::error_code ignored;  // a scratch file left behind harms nothing
        std::filesystem::remove(path_, ignored);
    }
    ScratchFile(const ScratchFile&) = delete;
    ScratchFile& operator=(const ScratchFile&) = delete;

    // Writes the input; answers the file's UTF-8 path.
    std::string Write(const std::uint8_t* data, std::size_t size) const {
        std::ofstream(path_, std::ios::binary | std::ios::trunc)
            .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
        return platform::Utf8FromPath(path_);
    }

private:
    std::filesystem::path path_;
};
