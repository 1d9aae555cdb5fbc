#pragma once
// A stopwatch over the high-resolution performance counter. Start it, stop
// it, then read the seconds between the two. Counter values are kept as raw
// 64-bit counts in fixed-point currency fields.

#include "platform/Currency.h"

class cHiResTimer {
public:
    // Reads the counter frequency once.
    cHiResTimer();

    // Records a new start reading; the last measurement stays readable.
    void StartTimer();
    // Measures from the last start (from a reading of 0 if there was none)
    // to now; the start is kept, so a further stop measures again from it.
    void StopTimer();

    // Seconds between the last start and the last stop; 0 before any stop.
    // Does not test for a missing counter: with a frequency of 0 the result
    // is not-a-number or an infinity. Read HasHiResCounter first.
    double ElapsedTime() const;
    bool HasHiResCounter() const { return hasCounter; }
    // Ticks per second as a currency value: its numeric value is the
    // frequency divided by 10,000 (10 MHz gives 1,000.0000).
    platform::Currency Frequency() const { return counterFrequency; }

private:
    platform::Currency elapsedCount;
    platform::Currency startCount;
    platform::Currency counterFrequency;
    bool hasCounter = false;
};
