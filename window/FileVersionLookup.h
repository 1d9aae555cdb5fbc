#pragma once
// The version lookup of a check: the "FileVersion" string of the first
// translation of a file's version resource. Portable: the window and the
// command-line program show the same text for the same file.

#include <cstdint>
#include <string>

namespace window {

struct FileVersion {
    bool hasVersionInfo = false;
    std::int32_t translation = 0;  // language x 65536 + code page; 0 without
    std::string version;           // empty when there is none
};

// The version library's three calls (see FileProperties).
struct VersionFunctions {
    std::uint32_t (*getSize)(const char* path, std::uint32_t* handle);
    bool (*getInfo)(const char* path, std::uint32_t handle, std::uint32_t size, void* block);
    bool (*query)(void* block, const char* subBlock, void** value, std::uint32_t* length);
};

// The functions FileProperties declares: the system's version library on
// Windows, our reader of program files elsewhere.
VersionFunctions SystemVersionFunctions();

FileVersion LookUpFileVersion(const std::string& path,
                              const VersionFunctions& library = SystemVersionFunctions());

}  // namespace window
