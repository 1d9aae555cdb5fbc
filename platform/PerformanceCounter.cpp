#include "platform/PerformanceCounter.h"

namespace platform {
namespace {

CounterSource& ActiveSource() {
    static CounterSource source = SystemCounter();
    return source;
}

}  // namespace

CounterSource SetCounterSource(CounterSource source) {
    const CounterSource previous = ActiveSource();
    ActiveSource() = source;
    return previous;
}

bool QueryCounterFrequency(std::int64_t* ticksPerSecond) {
    return ActiveSource().frequency(ticksPerSecond);
}

bool QueryCounterReading(std::int64_t* ticks) {
    return ActiveSource().reading(ticks);
}

}  // namespace platform
