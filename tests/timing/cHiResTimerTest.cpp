#include "timing/cHiResTimer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/PerformanceCounter.h"

namespace {

// Supplies exact counter readings in place of the system's counter.
class ScriptedCounter {
public:
    ScriptedCounter(std::int64_t frequency, bool present, std::vector<std::int64_t> readings) {
        state_ = State{frequency, present, std::move(readings), 0};
        previous_ = platform::SetCounterSource({&Frequency, &Reading});
    }
    ~ScriptedCounter() { platform::SetCounterSource(previous_); }

private:
    struct State {
        std::int64_t frequency;
        bool present;
        std::vector<std::int64_t> readings;
        std::size_t next;
    };
    static inline State state_;

    static bool Frequency(std::int64_t* ticksPerSecond) {
        *ticksPerSecond = state_.frequency;
        return state_.present;
    }
    static bool Reading(std::int64_t* ticks) {
        *ticks = state_.readings.at(state_.next++);
        return true;
    }

    platform::CounterSource previous_;
};

TEST(cHiResTimer, SystemCounterIsPresentAndRuns) {
    cHiResTimer timer;
    EXPECT_TRUE(timer.HasHiResCounter());
    EXPECT_GT(timer.Frequency().raw, 0);
    EXPECT_EQ(timer.ElapsedTime(), 0.0);
    timer.StartTimer();
    timer.StopTimer();
    EXPECT_GE(timer.ElapsedTime(), 0.0);
}

TEST(cHiResTimer, FrequencyIsTheRawCountAsACurrencyValue) {
    const ScriptedCounter counter(10'000'000, true, {});
    const cHiResTimer timer;
    EXPECT_EQ(timer.Frequency().raw, 10'000'000);
    EXPECT_EQ(timer.Frequency().Value(), 1000.0);
}

TEST(cHiResTimer, MeasuresBetweenStartAndStop) {
    const ScriptedCounter counter(10'000'000, true, {5'000'000, 30'000'000});
    cHiResTimer timer;
    timer.StartTimer();
    timer.StopTimer();
    EXPECT_DOUBLE_EQ(timer.ElapsedTime(), 2.5);
}

TEST(cHiResTimer, EveryStopMeasuresFromTheSameStart) {
    const ScriptedCounter counter(1000, true, {100, 600, 2100});
    cHiResTimer timer;
    timer.StartTimer();
    timer.StopTimer();
    EXPECT_DOUBLE_EQ(timer.ElapsedTime(), 0.5);
    timer.StopTimer();
    EXPECT_DOUBLE_EQ(timer.ElapsedTime(), 2.0);
}

TEST(cHiResTimer, NewStartKeepsTheLastMeasurementUntilTheNextStop) {
    const ScriptedCounter counter(1000, true, {0, 250, 1000, 4000});
    cHiResTimer timer;
    timer.StartTimer();
    timer.StopTimer();
    timer.StartTimer();
    EXPECT_DOUBLE_EQ(timer.ElapsedTime(), 0.25);
    timer.StopTimer();
    EXPECT_DOUBLE_EQ(timer.ElapsedTime(), 3.0);
}

TEST(cHiResTimer, StopWithoutStartMeasuresTheWholeReading) {
    const ScriptedCounter counter(1000, true, {123'456});
    cHiResTimer timer;
    timer.StopTimer();
    EXPECT_DOUBLE_EQ(timer.ElapsedTime(), 123.456);
}

TEST(cHiResTimer, WithoutACounterElapsedTimeIsNotANumberOrInfinite) {
    const ScriptedCounter counter(0, false, {0, 0, 10, 20});
    cHiResTimer timer;
    EXPECT_FALSE(timer.HasHiResCounter());
    EXPECT_EQ(timer.Frequency().raw, 0);
    EXPECT_TRUE(std::isnan(timer.ElapsedTime()));
    timer.StartTimer();
    timer.StopTimer();
    EXPECT_TRUE(std::isnan(timer.ElapsedTime()));
    timer.StartTimer();
    timer.StopTimer();
    EXPECT_TRUE(std::isinf(timer.ElapsedTime()));
}

}  // namespace
