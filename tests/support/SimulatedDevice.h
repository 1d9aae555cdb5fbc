#pragma once
// Storage devices simulated by their timing alone, for tests and benchmarks
// of how many readers pay: a disk with one head, which serves one read at a
// time and pays a seek for a read far from where the last one ended, and a
// device with many queues (an SSD, a network share), which serves any
// number of reads at once, each after a fixed latency.
//
// Times are nanoseconds on whatever clock the user keeps: a test's
// simulated one, or the real one in a preloaded library. Thread-safe.

#include <algorithm>
#include <cstdint>
#include <mutex>

namespace testing_support {

class SimulatedDevice {
public:
    struct Timing {
        bool oneHead = false;
        std::int64_t seekNs = 0;          // one head: for a read this far from the last end
        std::int64_t farBytes = 0;        // ...or farther
        std::int64_t latencyNs = 0;       // every read
        std::int64_t bytesPerSecond = 0;  // transfer, per read
    };

    // One head; a seek of 8 ms beyond 2 MiB from the last read's end; 150 MB/s.
    static constexpr Timing kSpinningDisk{true, 8'000'000, 2 << 20, 0, 150'000'000};
    // 2 ms a read, any number at once; 1 GB/s each.
    static constexpr Timing kManyQueues{false, 0, 0, 2'000'000, 1'000'000'000};

    explicit SimulatedDevice(const Timing& timing) : timing_(timing) {}

    // A read of `bytes` at `position` asked for at `now`: when it is done.
    std::int64_t Serve(std::int64_t now, std::int64_t position, std::int64_t bytes) {
        const std::int64_t transfer = bytes * 1'000'000'000 / timing_.bytesPerSecond;
        if (!timing_.oneHead) {
            return now + timing_.latencyNs + transfer;
        }
        const std::lock_guard hold(lock_);
        const std::int64_t start = std::max(now, headFree_);
        const std::int64_t distance =
            position > lastEnd_ ? position - lastEnd_ : lastEnd_ - position;
        const std::int64_t seek = distance >= timing_.farBytes ? timing_.seekNs : 0;
        headFree_ = start + seek + timing_.latencyNs + transfer;
        lastEnd_ = position + bytes;
        return headFree_;
    }

private:
    const Timing timing_;
    std::mutex lock_;
    std::int64_t headFree_ = 0;
    std::int64_t lastEnd_ = -(std::int64_t{1} << 40);
};

}  // namespace testing_support
