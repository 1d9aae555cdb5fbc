#pragma once
// How much the program has read so far, for the progress line: bumped by
// the readers on every thread, read by the line's own thread.

#include <atomic>
#include <cstdint>

namespace cli {

struct ReadCounts {
    std::atomic<std::int64_t> bytes{0};
    std::atomic<std::int64_t> files{0};  // files read to their end, or given up on
};

inline ReadCounts& ProcessReadCounts() {
    static ReadCounts counts;
    return counts;
}

}  // namespace cli
