#include "platform/ThreadCpuTime.h"

#include <windows.h>

#include <cstdint>

namespace platform {

namespace {

std::chrono::nanoseconds FromFileTime(const FILETIME& time) {
    const auto ticks = (static_cast<std::uint64_t>(time.dwHighDateTime) << 32) | time.dwLowDateTime;
    return std::chrono::nanoseconds(ticks * 100);  // FILETIME counts 100 ns
}

}  // namespace

// The pseudo handle of the calling thread needs no closing. Should the
// call fail, the thread reads as idle, and at worst gains company.
std::chrono::nanoseconds ThreadCpuTime() {
    FILETIME created{}, exited{}, kernel{}, user{};
    if (!GetThreadTimes(GetCurrentThread(), &created, &exited, &kernel, &user)) {
        return {};
    }
    return FromFileTime(kernel) + FromFileTime(user);
}

// The same for the process, through its pseudo handle, which needs no
// closing either.
std::chrono::nanoseconds ProcessCpuTime() {
    FILETIME created{}, exited{}, kernel{}, user{};
    if (!GetProcessTimes(GetCurrentProcess(), &created, &exited, &kernel, &user)) {
        return {};
    }
    return FromFileTime(kernel) + FromFileTime(user);
}

}  // namespace platform
