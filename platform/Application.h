#pragma once
// Facts about the running program that the runtime answers.

#include <string>

namespace platform {

// The executable's file name without directory and extension
// ("CRC32Check" for CRC32Check.exe).
std::string ExecutableName();

// The executable's full path as the operating system reports it.
std::string ExecutablePath();

}  // namespace platform
