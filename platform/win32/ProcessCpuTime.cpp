#include "platform/ProcessCpuTime.h"

#include <windows.h>

#include <cstdint>

namespace platform {

namespace {

std::chrono::nanoseconds FromFileTime(const FILETIME& time) {
    const auto ticks = (static_cast<std::uint64_t>(time.dwHighDateTime) << 32) | time.dwLowDateTime;
    return std::chrono::nanoseconds(ticks * 100);  // FILETIME counts 100 ns
}

}  // namespace

// The process's pseudo handle needs no closing. Should the call fail, the
// readers read as idle, and at worst a step up is tried, kept only if it pays.
std::chrono::nanoseconds ProcessCpuTime() {
    FILETIME created{}, exited{}, kernel{}, user{};
    if (!GetProcessTimes(GetCurrentProcess(), &created, &exited, &kernel, &user)) {
        return {};
    }
    return FromFileTime(kernel) + FromFileTime(user);
}

}  // namespace platform
