#pragma once
// The programs of this build, found from the test program's own folder
// (WINDOW_PROGRAM and CONSOLE_PROGRAM are their paths relative to it).

#include <string>

#include "platform/Application.h"
#include "platform/Utf8Path.h"

namespace testing_support {

inline std::string BuiltProgram(const char* relativePath) {
    const auto folder = platform::PathFromUtf8(platform::ExecutablePath()).parent_path();
    return platform::Utf8FromPath((folder / relativePath).lexically_normal());
}

}  // namespace testing_support
