#include <windows.h>

#include "platform/PerformanceCounter.h"

namespace platform {
namespace {

bool Frequency(std::int64_t* ticksPerSecond) {
    LARGE_INTEGER value{};
    const bool present = QueryPerformanceFrequency(&value) != 0;
    *ticksPerSecond = value.QuadPart;
    return present;
}

bool Reading(std::int64_t* ticks) {
    LARGE_INTEGER value{};
    const bool ok = QueryPerformanceCounter(&value) != 0;
    *ticks = value.QuadPart;
    return ok;
}

}  // namespace

CounterSource SystemCounter() {
    return {&Frequency, &Reading};
}

}  // namespace platform
