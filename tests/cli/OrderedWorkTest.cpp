// Jobs on several threads, results in order.

#include "cli/OrderedWork.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <optional>
#include <set>
#include <random>
#include <stdexcept>
#include <thread>
#include <vector>

#include "tests/support/ThreadStarters.h"

namespace {

struct Worker {
    int jobs = 0;  // each thread's own
};

using Work = cli::OrderedWork<Worker, std::size_t>;

// Jobs of uneven length finish out of order; the results come in order,
// whether the workers start or not. Jobs marked to run in order run on the
// calling thread; with no worker, every job does.
TEST(OrderedWork, ResultsComeInTheOrderOfTheJobs) {
    const auto caller = std::this_thread::get_id();
    for (const bool workersStart : {true, false}) {
        std::optional<testing_support::ThreadsCannotStart> noThreads;
        if (!workersStart) {
            noThreads.emplace();
        }
        for (const std::size_t count : {0u, 1u, 2u, 7u, 1000u}) {
            std::vector<std::size_t> emitted;
            std::vector<std::thread::id> ranOn(count);
            Work::Run(
                count,
                [&](Worker& worker, std::size_t index) {
                    ++worker.jobs;
                    ranOn[index] = std::this_thread::get_id();
                    std::this_thread::sleep_for(std::chrono::microseconds(index * 7919 % 300));
                    return index * 3;
                },
                [&](std::size_t index, std::size_t& result) {
                    EXPECT_EQ(result, index * 3);
                    emitted.push_back(index);
                },
                [](std::size_t index) { return index % 3 == 1; });
            ASSERT_EQ(emitted.size(), count);
            for (std::size_t i = 0; i < count; ++i) {
                EXPECT_EQ(emitted[i], i);
                if (i % 3 == 1 || !workersStart) {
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
        kCount,
        [&](Worker&, std::size_t index) {
            ranOn[index] = std::this_thread::get_id();
            return index;
        },
        [&](std::size_t index, std::size_t& result) {
            EXPECT_EQ(result, index);
            EXPECT_EQ(index, emitted++);
        },
        [&](std::size_t index) {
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

// Jobs that wait more than they compute (as reads of a disk that serves
// many at once) get more workers, never more than 16; a pace handed from
// run to run starts the next with as many as the last ended with.
TEST(OrderedWork, WorkersThatMostlyWaitGainCompany) {
    Work::Pace pace;
    std::mutex lock;
    std::set<std::thread::id> threads;
    const auto waitingJob = [&](Worker&, std::size_t index) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        const std::lock_guard hold(lock);
        threads.insert(std::this_thread::get_id());
        return index;
    };
    std::size_t emitted = 0;
    Work::Run(
        600, waitingJob, [&](std::size_t index, std::size_t&) { EXPECT_EQ(index, emitted++); }, {},
        &pace);
    EXPECT_EQ(emitted, 600u);
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    EXPECT_GT(threads.size(), std::min(cores, 4u));
    EXPECT_LE(threads.size(), 16u);
    EXPECT_EQ(pace.workers, threads.size());

    threads.clear();
    Work::Run(
        pace.workers,
        [&](Worker& worker, std::size_t index) {
            // Each job holds its thread until every worker has one: only
            // as many workers as the pace says can make them all meet.
            ++worker.jobs;
            {
                const std::lock_guard hold(lock);
                threads.insert(std::this_thread::get_id());
            }
            while (true) {
                const std::lock_guard hold(lock);
                if (threads.size() == pace.workers) {
                    break;
                }
            }
            return index;
        },
        [](std::size_t, std::size_t&) {}, {}, &pace);
    EXPECT_EQ(threads.size(), pace.workers);
}

// A job that raises stops the work; the error reaches the caller, after the
// results before it, and no thread is left waiting.
TEST(OrderedWork, AJobThatRaisesStopsTheWork) {
    std::size_t emitted = 0;
    EXPECT_THROW(Work::Run(
                     10'000,
                     [](Worker&, std::size_t index) -> std::size_t {
                         if (index == 500) {
                             throw std::runtime_error("job 500");
                         }
                         return index;
                     },
                     [&](std::size_t, std::size_t&) { ++emitted; }),
                 std::runtime_error);
    EXPECT_LE(emitted, 500u);
    EXPECT_THROW(Work::Run(
                     100, [](Worker&, std::size_t index) { return index; },
                     [](std::size_t index, std::size_t&) {
                         if (index == 50) {
                             throw std::runtime_error("emit 50");
                         }
                     }),
                 std::runtime_error);
}

}  // namespace
