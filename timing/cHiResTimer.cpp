#include "timing/cHiResTimer.h"

#include "platform/PerformanceCounter.h"

cHiResTimer::cHiResTimer() {
    hasCounter = platform::QueryCounterFrequency(&counterFrequency.raw);
}

void cHiResTimer::StartTimer() {
    // A missing counter was reported at construction; readings are not checked.
    (void)platform::QueryCounterReading(&startCount.raw);
}

void cHiResTimer::StopTimer() {
    std::int64_t reading = 0;
    (void)platform::QueryCounterReading(&reading);
    elapsedCount.raw = reading - startCount.raw;
}

double cHiResTimer::ElapsedTime() const {
    return elapsedCount.Value() / counterFrequency.Value();
}
