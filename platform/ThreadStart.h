#pragma once
// Starting a helper thread that may not start. A thread is only ever a
// speed-up here: when the system refuses one (a process or memory limit),
// the caller does the work itself, with the same result.

#include <functional>
#include <thread>

namespace platform {

// Runs `body` on a thread of its own; answers a thread that is not joinable,
// and `body` is not run, when the system cannot start one.
std::thread TryStartThread(std::function<void()> body);

// How threads are started: the system's way unless a test puts another in
// place (to fail every start, or hold a thread back before its body runs).
// A starter answers the started thread or raises std::system_error.
using ThreadStarter = std::thread (*)(std::function<void()> body);
// Answers the starter that was in place.
ThreadStarter SetThreadStarter(ThreadStarter starter);

}  // namespace platform
