#pragma once
// Runs numbered jobs on a few worker threads and hands their results back
// on the calling thread in number order, so that many small files are read
// and summed on every core while the output keeps the order of the
// command line. Workers run at most a window of jobs ahead of the output,
// which bounds the results held. Jobs marked to run in order (those that
// read what only one reader may read, once: standard input, a pipe) run on
// the calling thread when the output reaches them. Workers are a speed-up
// only: when none can start, the calling thread runs every job itself.
//
// There are as many workers as cores at first, which is what jobs that
// compute need. Workers that mostly wait (on a disk that serves many reads
// at once better than few) double their number, up to kMostThreads.

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <exception>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

#include "platform/ThreadCpuTime.h"
#include "platform/ThreadStart.h"

namespace cli {

template <typename Worker, typename Result>
class OrderedWork {
public:
    using Job = std::function<Result(Worker& worker, std::size_t index)>;
    using Emit = std::function<void(std::size_t index, Result& result)>;
    using InOrder = std::function<bool(std::size_t index)>;

    // Runs `job` for 0 .. count-1 and `emit` for each result in order; the
    // jobs `inOrder` marks run on the calling thread, one after another.
    // `inOrder` is asked once a job, on a worker's thread, so that an answer
    // that would change (a file that appears meanwhile) is given once.
    // Each thread has a Worker of its own (its buffers, its calculator).
    // What the workers learn of the jobs' pace: how they spend their time,
    // and so how many of them the jobs want. A caller that runs jobs of one
    // kind in several runs hands the same Pace to each, which starts with
    // as many workers as the one before ended with.
    struct Pace {
        unsigned workers = 0;
        std::chrono::steady_clock::duration passed{};
        std::chrono::nanoseconds own{};
    };

    static void Run(std::size_t count, const Job& job, const Emit& emit,
                    const InOrder& inOrder = {}, Pace* pace = nullptr) {
        Pace ownPace;
        OrderedWork work(count, job, inOrder, pace != nullptr ? *pace : ownPace);
        work.Drive(emit);
    }

private:
    static constexpr std::size_t kWindow = 128;
    static constexpr std::size_t kTake = 8;
    static constexpr unsigned kMostThreads = 16;
    // The workers judge how they spend their time over spans this long, and
    // wait more than they compute when the time that passed is this many
    // times their own (a read from a disk costs processor time too: a third
    // of the time that passes, where nothing was cached, on a virtual disk).
    static constexpr std::chrono::milliseconds kPaceSpan{100};
    static constexpr int kWaitingFactor = 2;

    OrderedWork(std::size_t count, const Job& job, const InOrder& inOrder, Pace& pace)
        : job_(job),
          inOrder_(inOrder),
          results_(std::min(count, kWindow)),
          leftToCaller_(std::min(count, kWindow), false),
          count_(count),
          pace_(pace),
          firstThreads_(static_cast<unsigned>(
              std::min<std::size_t>(std::max(Threads(count), pace.workers), count))) {}

    static unsigned Threads(std::size_t count) {
        const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
        return static_cast<unsigned>(std::min<std::size_t>({cores, 4, count}));
    }

    void Drive(const Emit& emit) {
        bool withWorkers = false;  // none start later unless some started now
        {
            const std::lock_guard lock(mutex_);
            StartWorkersLocked(firstThreads_);
            withWorkers = threads_ > 0;
        }
        std::optional<Worker> own;  // the calling thread's, made when it runs a job
        std::exception_ptr failure;
        for (std::size_t index = 0; index < count_ && !failure; ++index) {
            try {
                std::optional<Result> result;
                if (withWorkers) {
                    result = AwaitJob(index, failure);
                    if (failure) {
                        break;
                    }
                }
                if (!result) {  // no workers, or a job left to this thread
                    if (!own) {
                        own.emplace();
                    }
                    result.emplace(job_(*own, index));
                }
                NextEmitted();
                emit(index, *result);
            } catch (...) {
                failure = std::current_exception();  // passed on once the workers have stopped
            }
        }
        std::vector<std::thread> threads;
        {
            const std::lock_guard lock(mutex_);
            stopped_ = true;  // no worker starts another from here on
            threads.swap(workers_);
            pace_.workers = std::max(pace_.workers, threads_);
        }
        room_.notify_all();
        for (std::thread& thread : threads) {
            thread.join();
        }
        if (failure) {
            std::rethrow_exception(failure);
        }
    }

    // Waits until a worker has done job `index` or left it to the calling
    // thread; answers its result, or none when the calling thread is to run
    // it (or, with `failure` set, when a worker failed).
    std::optional<Result> AwaitJob(std::size_t index, std::exception_ptr& failure) {
        const std::size_t slot = index % kWindow;
        std::unique_lock lock(mutex_);
        ready_.wait(lock, [&] {
            return results_[slot].has_value() || leftToCaller_[slot] || workerFailure_ != nullptr;
        });
        if (workerFailure_) {
            failure = workerFailure_;
            return std::nullopt;
        }
        leftToCaller_[slot] = false;
        return std::exchange(results_[slot], std::nullopt);
    }

    // Slots of the window not holding a taken job; with the lock held.
    std::size_t Room() const { return emitted_ + kWindow - next_; }

    // One more result is out: room in the window for the workers.
    void NextEmitted() {
        bool wakeWorkers = false;
        {
            const std::lock_guard lock(mutex_);
            ++emitted_;
            // Once, as the room reaches what waiting workers wait for.
            wakeWorkers = workersWaiting_ > 0 && Room() == kWindow / 2;
        }
        if (wakeWorkers) {
            room_.notify_all();
        }
    }

    void LeaveToCaller(std::size_t index) {
        bool awaited = false;
        {
            const std::lock_guard lock(mutex_);
            leftToCaller_[index % kWindow] = true;
            awaited = index == emitted_;
        }
        if (awaited) {
            ready_.notify_one();
        }
    }

    // Starts up to `more` workers; fewer when the system has no more threads
    // to give.
    void StartWorkersLocked(unsigned more) {
        for (unsigned i = 0; i < more && !stopped_; ++i) {
            std::thread thread = platform::TryStartThread([this] { Work(); });
            if (!thread.joinable()) {
                break;
            }
            workers_.push_back(std::move(thread));
            ++threads_;
        }
    }

    // Adds a span of a worker's jobs to what the workers have learned;
    // when they mostly wait, doubles their number.
    void JudgePaceLocked(std::chrono::steady_clock::duration passed, std::chrono::nanoseconds own) {
        pace_.passed += passed;
        pace_.own += own;
        if (pace_.passed < kPaceSpan) {
            return;
        }
        if (pace_.passed > kWaitingFactor * pace_.own) {
            const std::size_t wanted = std::min<std::size_t>({2 * threads_, kMostThreads, count_});
            StartWorkersLocked(
                static_cast<unsigned>(wanted - std::min<std::size_t>(wanted, threads_)));
        }
        pace_.passed = {};
        pace_.own = {};
    }

    // Jobs are taken a few at a time and their results handed over
    // together: a lock and a wake-up per file would cost more than a small
    // file's reading.
    void Work() {
        Worker worker;
        std::vector<std::pair<std::size_t, Result>> done;
        for (;;) {
            std::size_t first = 0;
            std::size_t last = 0;
            {
                std::unique_lock lock(mutex_);
                if (!stopped_ && next_ >= emitted_ + kWindow - kTake) {
                    // No room: wait until half the window is free, so that
                    // a wake-up is worth a good share of jobs, not one.
                    ++workersWaiting_;
                    room_.wait(lock, [&] { return stopped_ || Room() >= kWindow / 2; });
                    --workersWaiting_;
                }
                if (stopped_ || next_ >= count_) {
                    return;
                }
                // Fewer at a time near the end, so that a short run of
                // large files still spreads over every thread.
                const std::size_t share = (count_ - next_) / (2 * threads_);
                first = next_;
                last = std::min(count_, next_ + std::clamp<std::size_t>(share, 1, kTake));
                next_ = last;
            }
            bool awaited = false;  // holds the result the calling thread waits for
            try {
                // Whether a job runs in order is asked once, here, and the
                // jobs that do are handed to the calling thread at once.
                done.clear();
                std::vector<std::size_t> mine;
                for (std::size_t index = first; index < last; ++index) {
                    if (inOrder_ && inOrder_(index)) {
                        LeaveToCaller(index);
                    } else {
                        mine.push_back(index);
                    }
                }
                const auto began = std::chrono::steady_clock::now();
                const auto ownBefore = platform::ThreadCpuTime();
                for (const std::size_t index : mine) {
                    done.emplace_back(index, job_(worker, index));
                }
                const auto passed = std::chrono::steady_clock::now() - began;
                const auto own = platform::ThreadCpuTime() - ownBefore;
                const std::lock_guard lock(mutex_);
                JudgePaceLocked(passed, own);
                for (auto& [index, result] : done) {
                    results_[index % kWindow] = std::move(result);
                }
                awaited = std::any_of(done.begin(), done.end(),
                                      [this](const auto& job) { return job.first == emitted_; });
            } catch (...) {  // handed to the calling thread, which stops the work
                const std::lock_guard lock(mutex_);
                workerFailure_ = std::current_exception();
                stopped_ = true;
                awaited = true;
                room_.notify_all();
            }
            // The calling thread is woken only for the result it waits for,
            // and takes what else is ready without waiting.
            if (awaited) {
                ready_.notify_one();
            }
        }
    }

    const Job& job_;
    const InOrder& inOrder_;
    std::vector<std::optional<Result>> results_;  // a ring of kWindow slots
    std::vector<char> leftToCaller_;              // the same ring: jobs that run in order
    const std::size_t count_;
    Pace& pace_;  // shared by the workers, under the lock
    const unsigned firstThreads_;
    std::vector<std::thread> workers_;
    unsigned threads_ = 0;     // the workers that started
    std::size_t next_ = 0;     // the next job to start
    std::size_t emitted_ = 0;  // results handed out so far
    int workersWaiting_ = 0;   // workers waiting for room in the window
    bool stopped_ = false;
    std::exception_ptr workerFailure_;
    std::mutex mutex_;
    std::condition_variable ready_;
    std::condition_variable room_;
};

}  // namespace cli
