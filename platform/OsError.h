#pragma once
// The one place where operating-system failures become runtime error
// numbers. Each platform implements the mapping for its own codes.

#include <cstdint>

namespace platform {

// Maps an operating-system error code (GetLastError() on Windows, errno on
// POSIX) to the runtime's error number; unknown codes map to 75,
// "Path/File access error".
std::int32_t RuntimeNumberForOsError(unsigned long osCode);

// Raises the runtime error for an operating-system error code.
[[noreturn]] void RaiseOsError(unsigned long osCode);

// Raises the runtime error for the calling thread's last system error.
[[noreturn]] void RaiseLastOsError();

}  // namespace platform
