#pragma once
// The file a 32-bit test reads under the system folder on 64-bit Windows,
// with the figures 64-bit programs see for it. tests/wow64/native-view-test.sh
// sets CRC32_NATIVE_VIEW to "PATH|SIZE|CRC|VERSION" and runs the NativeView
// tests in a 64-bit prefix; they fail without it.

#include <cstdint>
#include <string>

namespace testing_support {

struct NativeViewFile {
    std::string path;       // under C:\windows\system32
    std::int64_t size = 0;  // of the 64-bit copy
    std::string crc;        // as the window shows it
    std::string version;    // its "FileVersion"
};

// The file the variable names (in the same form); raises
// std::runtime_error when it is unset or malformed.
NativeViewFile NativeViewFromEnvironment(const char* variable = "CRC32_NATIVE_VIEW");

}  // namespace testing_support
