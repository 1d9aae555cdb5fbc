#pragma once
// The processor time the calling thread has used: beside the time that
// passed, it tells whether the thread computes or waits (on a disk, say).
// On Windows it advances in the system's timer ticks (about 16 ms), so only
// spans of many ticks tell.

#include <chrono>

namespace platform {

std::chrono::nanoseconds ThreadCpuTime();

// The processor time every thread of the process has used.
std::chrono::nanoseconds ProcessCpuTime();

}  // namespace platform
