// Jobs from a stream on a pool of threads, results in order.

#include "cli/OrderedWork.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <optional>
#include <set>
#include <stdexcept>
#include <thread>
#include <vector>

#include "tests/support/ThreadStarters.h"

namespace {

struct Worker {
    int jobs = 0;  // each thread's own
};

using Work = cli::OrderedWork<std::size_t, Worker, std::size_t>;

// A stream of the jobs 0 .. count-1.
Work::Next Count(std::size_t count) {
    return [count, next = std::size_t{0}]() mutable -> std::optional<std::size_t> {
        if (next == count) {
            return std::nullopt;
        }
        return next++;
    };
}

enum class Threads { Start, CannotStart, HeldBack };

// Jobs of uneven length finish out of order; the results come in order,
// whether the workers start, cannot start, or start and are not scheduled
// (the calling thread then runs every job: it never waits for a job nobody
// has started). Jobs marked to run in order run on the calling thread.
TEST(OrderedWork, ResultsComeInTheOrderOfTheJobs) {
    const auto caller = std::this_thread::get_id();
    for (const Threads threads : {Threads::Start, Threads::CannotStart, Threads::HeldBack}) {
        for (const std::size_t count : {0u, 1u, 2u, 7u, 1000u}) {
            std::optional<testing_support::ThreadsCannotStart> noThreads;
            std::optional<testing_support::ThreadsHeldBack> held;
            if (threads == Threads::CannotStart) {
                noThreads.emplace();
            } else if (threads == Threads::HeldBack) {
                held.emplace();
            }
            std::vector<std::size_t> emitted;
            std::vector<std::thread::id> ranOn(count);
            Work::Run(
                [&, stream = Count(count)]() mutable {
                    auto job = stream();
                    if (!job && held && count == 0) {
                        held->Release();  // the run ends by joining its workers
                    }
                    return job;
                },
                [&](Worker& worker, std::size_t& index, cli::ReaderGate&) {
                    ++worker.jobs;
                    ranOn[index] = std::this_thread::get_id();
                    for (std::size_t spin = index * 7919 % 13; spin > 0; --spin) {
                        std::this_thread::yield();  // uneven jobs finish out of order
                    }
                    return index * 3;
                },
                [&](std::size_t& index, std::size_t& result) {
                    EXPECT_EQ(result, index * 3);
                    emitted.push_back(index);
                    if (held && index + 1 == count) {
                        held->Release();
                    }
                },
                [](const std::size_t& index) { return index % 3 == 1; });
            ASSERT_EQ(emitted.size(), count);
            for (std::size_t i = 0; i < count; ++i) {
                EXPECT_EQ(emitted[i], i);
                if (i % 3 == 1 || threads != Threads::Start) {
                    EXPECT_EQ(ranOn[i], caller) << i;
                }
            }
        }
    }
}

// Each job is asked once whether it runs in order, however the answer
// would change if asked again (a name that appears meanwhile): every result
// comes once, in order, and nothing waits for a result nobody makes.
TEST(OrderedWork, EachJobIsAskedOnceWhetherItRunsInOrder) {
    constexpr std::size_t kCount = 2000;
    std::vector<std::atomic<int>> asked(kCount);
    std::vector<std::thread::id> ranOn(kCount);
    std::vector<char> answered(kCount);
    std::size_t emitted = 0;
    Work::Run(
        Count(kCount),
        [&](Worker&, std::size_t& index, cli::ReaderGate&) {
            ranOn[index] = std::this_thread::get_id();
            return index;
        },
        [&](std::size_t& index, std::size_t& result) {
            EXPECT_EQ(result, index);
            EXPECT_EQ(index, emitted++);
        },
        [&](const std::size_t& index) {
            const bool inOrder = (asked[index]++ + index) % 2 == 0;  // flips at each asking
            answered[index] = inOrder;
            return inOrder;
        });
    EXPECT_EQ(emitted, kCount);
    for (std::size_t i = 0; i < kCount; ++i) {
        EXPECT_LE(asked[i].load(), 1) << i;
        if (answered[i]) {
            EXPECT_EQ(ranOn[i], std::this_thread::get_id()) << i;
        }
    }
}

// The stream is read as the output goes, never far ahead of it: however
// long the stream, the jobs taken and not yet emitted stay within the
// window.
TEST(OrderedWork, TheStreamIsTakenAtMostAWindowAheadOfTheOutput) {
    constexpr std::size_t kCount = 20'000;
    std::size_t taken = 0;
    std::size_t emitted = 0;
    std::size_t mostAhead = 0;
    Work::Run(
        [&]() -> std::optional<std::size_t> {
            if (taken == kCount) {
                return std::nullopt;
            }
            mostAhead = std::max(mostAhead, taken - emitted);
            return taken++;
        },
        [](Worker&, std::size_t& index, cli::ReaderGate&) { return index; },
        [&](std::size_t& index, std::size_t&) { EXPECT_EQ(index, emitted++); });
    EXPECT_EQ(emitted, kCount);
    EXPECT_LE(mostAhead, cli::WorkCore::kWindow);
}

// A job that raises ends the run once every result before it is out; the
// error reaches the caller and no thread is left waiting. So does an error
// the output raises.
TEST(OrderedWork, AJobThatRaisesEndsTheRunAfterTheResultsBeforeIt) {
    std::size_t emitted = 0;
    EXPECT_THROW(Work::Run(
                     Count(10'000),
                     [](Worker&, std::size_t& index, cli::ReaderGate&) -> std::size_t {
                         if (index == 500) {
                             throw std::runtime_error("job 500");
                         }
                         return index;
                     },
                     [&](std::size_t& index, std::size_t&) { EXPECT_EQ(index, emitted++); }),
                 std::runtime_error);
    EXPECT_EQ(emitted, 500u);
    EXPECT_THROW(
        Work::Run(
            Count(100), [](Worker&, std::size_t& index, cli::ReaderGate&) { return index; },
            [](std::size_t& index, std::size_t&) {
                if (index == 50) {
                    throw std::runtime_error("emit 50");
                }
            }),
        std::runtime_error);
}

// Counts the jobs running at once and the most there were.
struct Concurrency {
    std::mutex lock;
    int inside = 0;
    int most = 0;

    int Enter() {
        const std::lock_guard hold(lock);
        most = std::max(most, ++inside);
        return inside;
    }
    void Leave() {
        const std::lock_guard hold(lock);
        --inside;
    }
};

// A fixed count of readers (-j) is never exceeded, helpers included: a job
// that asks for an extra reader gets one only where the count has room.
TEST(OrderedWork, AFixedCountOfReadersIsNeverExceeded) {
    for (const unsigned fixed : {1u, 3u}) {
        Concurrency readers;
        Work::Run(
            Count(3000),
            [&](Worker&, std::size_t& index, cli::ReaderGate& gate) {
                readers.Enter();
                const bool helper = index % 5 == 0 && gate.TryExtraReader();
                if (helper) {
                    readers.Enter();
                }
                std::this_thread::yield();
                if (helper) {
                    readers.Leave();
                    gate.EndExtraReader();
                }
                readers.Leave();
                return index;
            },
            [](std::size_t&, std::size_t&) {}, {}, cli::Readers{fixed, {}});
        EXPECT_LE(readers.most, static_cast<int>(fixed));
    }
}

// A job the system had no descriptor for runs again with fewer readers, and
// passes once few enough read at once; a job that fails so while reading
// alone has that failure for its result.
TEST(OrderedWork, AJobShortOfDescriptorsRunsAgainWithFewerReaders) {
    constexpr std::size_t kShort = SIZE_MAX;
    for (const int descriptors : {2, 0}) {
        Concurrency readers;
        std::size_t passed = 0;
        std::size_t failed = 0;
        Work::Run(
            Count(500),
            [&](Worker&, std::size_t& index, cli::ReaderGate&) {
                const bool enough = readers.Enter() <= descriptors;
                std::this_thread::yield();
                readers.Leave();
                return enough ? index : kShort;
            },
            [&](std::size_t& index, std::size_t& result) {
                (result == index ? passed : failed) += 1;
            },
            {}, cli::Readers{8, {}}, [](const std::size_t& result) { return result == kShort; });
        if (descriptors > 0) {
            EXPECT_EQ(passed, 500u);
        } else {
            EXPECT_EQ(failed, 500u);
        }
    }
}

}  // namespace
