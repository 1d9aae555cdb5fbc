#pragma once
// Ending a read another thread is blocked in, for work that must stop when
// asked: the stream's helper (a std::thread) and the window's worker (a
// thread the system started, known by its handle).

#include <thread>

namespace platform {

// Ends a read `thread` is blocked in, as far as the system can: on Windows
// the read fails with the error of a cancelled read; on POSIX a read of a
// regular file cannot be cut short and this does nothing. Harmless when the
// thread is in no read.
void CancelBlockedRead(std::thread& thread);

#ifdef _WIN32
// The same for a thread known by its system handle (a HANDLE with
// THREAD_TERMINATE access, as CreateThread gives).
void CancelBlockedRead(void* threadHandle);
#endif

// Raises the error of a read the system cancelled.
[[noreturn]] void RaiseReadCancelled();

}  // namespace platform
