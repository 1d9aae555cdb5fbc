#pragma once
// The one place where operating-system failures become runtime error
// numbers. Each platform implements the mapping for its own codes.

#include <cstdint>
#include <string>

namespace platform {

// Maps an operating-system error code (GetLastError() on Windows, errno on
// POSIX) to the runtime's error number; unknown codes map to 75,
// "Path/File access error".
std::int32_t RuntimeNumberForOsError(unsigned long osCode);

// Raises the runtime error for an operating-system error code.
[[noreturn]] void RaiseOsError(unsigned long osCode);

// Raises the runtime error for the calling thread's last system error.
[[noreturn]] void RaiseLastOsError();

// The system's own message for an error code ("No such file or
// directory", "The system cannot find the file specified."), without a
// line end.
std::string SystemMessage(unsigned long osCode);

// Raises the runtime error for `osCode` with the system's own message as
// its description: for tools whose users know the system's words.
[[noreturn]] void RaiseOsErrorWithMessage(unsigned long osCode);

}  // namespace platform
