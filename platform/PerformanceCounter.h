#pragma once
// The high-resolution performance counter: its frequency in ticks per
// second and its current reading in ticks. On Windows these are the kernel's
// QueryPerformanceFrequency and QueryPerformanceCounter; on POSIX the
// monotonic clock, counted in nanoseconds.

#include <cstdint>

namespace platform {

// The functions behind the counter. Both write a raw 64-bit count through
// their argument; `frequency` answers false when the system has no counter.
struct CounterSource {
    bool (*frequency)(std::int64_t* ticksPerSecond);
    bool (*reading)(std::int64_t* ticks);
};

// The system's own counter.
CounterSource SystemCounter();

// Replaces the counter's functions (tests supply exact readings) and
// answers the ones that were active before.
CounterSource SetCounterSource(CounterSource source);

bool QueryCounterFrequency(std::int64_t* ticksPerSecond);
bool QueryCounterReading(std::int64_t* ticks);

}  // namespace platform
