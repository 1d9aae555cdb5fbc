#include <time.h>

#include "platform/PerformanceCounter.h"

namespace platform {
namespace {

constexpr std::int64_t kNanosecondsPerSecond = 1'000'000'000;

// The monotonic clock counts nanoseconds; it is the counter when the system
// reports a resolution for it, and there is none otherwise.
bool Frequency(std::int64_t* ticksPerSecond) {
    timespec resolution{};
    const bool present = clock_getres(CLOCK_MONOTONIC, &resolution) == 0;
    *ticksPerSecond = present ? kNanosecondsPerSecond : 0;
    return present;
}

bool Reading(std::int64_t* ticks) {
    timespec now{};
    if (clock_gettime(CLOCK_MONOTONIC, &now) != 0) {
        *ticks = 0;
        return false;
    }
    *ticks = static_cast<std::int64_t>(now.tv_sec) * kNanosecondsPerSecond + now.tv_nsec;
    return true;
}

}  // namespace

CounterSource SystemCounter() {
    return {&Frequency, &Reading};
}

}  // namespace platform
