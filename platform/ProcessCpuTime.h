#pragma once
// The processor time every thread of the process has used: beside the time
// that passed, it tells whether the readers compute or wait (on a disk,
// say). On Windows it advances in the system's timer ticks (about 16 ms),
// so only spans of many ticks tell.

#include <chrono>

namespace platform {

std::chrono::nanoseconds ProcessCpuTime();

}  // namespace platform
