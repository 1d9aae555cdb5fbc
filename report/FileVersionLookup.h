#pragma once
// The version lookup of a check: the "FileVersion" string of the first
// translation of a file's version resource. Portable: the window and the
// command-line program show the same text for the same file.

#include <cstdint>
#include <string>

#include "platform/FileProperties.h"

namespace report {

struct FileVersion {
    bool hasVersionInfo = false;
    std::int32_t translation = 0;  // language x 65536 + code page; 0 without
    std::string version;           // empty when there is none
};

// Looks the version up through `library`: by default the system's version
// library (our reader of program files where the system has none).
FileVersion LookUpFileVersion(const std::string& path, const platform::FileProperties& library =
                                                           platform::SystemFileProperties());

}  // namespace report
