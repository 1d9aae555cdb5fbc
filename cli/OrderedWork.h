#pragma once
// Runs numbered jobs on a few worker threads and hands their results back
// on the calling thread in number order, so that many small files are read
// and summed on every core while the output keeps the order of the
// command line. Workers run at most a window of jobs ahead of the output,
// which bounds the results held.

#include <algorithm>
#include <condition_variable>
#include <cstddef>
#include <exception>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace cli {

template <typename Worker, typename Result>
class OrderedWork {
public:
    using Job = std::function<Result(Worker& worker, std::size_t index)>;
    using Emit = std::function<void(std::size_t index, Result& result)>;

    // Runs `job` for 0 .. count-1 and `emit` for each result in order.
    // Each thread has a Worker of its own (its buffers, its calculator).
    static void Run(std::size_t count, const Job& job, const Emit& emit) {
        OrderedWork work(count, job);
        work.Drive(emit);
    }

private:
    static constexpr std::size_t kWindow = 128;
    static constexpr std::size_t kTake = 8;

    OrderedWork(std::size_t count, const Job& job)
        : job_(job), results_(std::min(count, kWindow)), count_(count), threads_(Threads(count)) {}

    static unsigned Threads(std::size_t count) {
        const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
        return static_cast<unsigned>(std::min<std::size_t>({cores, 4, count}));
    }

    void Drive(const Emit& emit) {
        std::vector<std::thread> threads;
        for (unsigned i = 0; i < threads_; ++i) {
            threads.emplace_back([this] { Work(); });
        }
        std::exception_ptr failure;
        for (std::size_t index = 0; index < count_ && !failure; ++index) {
            std::optional<Result> result;
            bool wakeWorkers = false;
            {
                std::unique_lock lock(mutex_);
                ready_.wait(lock, [&] {
                    return results_[index % kWindow].has_value() || workerFailure_ != nullptr;
                });
                if (workerFailure_) {
                    failure = workerFailure_;
                    break;
                }
                result.swap(results_[index % kWindow]);
                ++emitted_;
                wakeWorkers = workersWaiting_ > 0;  // usually none: no call then
            }
            if (wakeWorkers) {
                room_.notify_all();
            }
            try {
                emit(index, *result);
            } catch (...) {
                failure = std::current_exception();  // passed on once the workers have stopped
            }
        }
        {
            const std::lock_guard lock(mutex_);
            stopped_ = true;
        }
        room_.notify_all();
        for (std::thread& thread : threads) {
            thread.join();
        }
        if (failure) {
            std::rethrow_exception(failure);
        }
    }

    // Jobs are taken a few at a time and their results handed over
    // together: a lock and a wake-up per file would cost more than a small
    // file's reading.
    void Work() {
        Worker worker;
        std::vector<Result> done;
        for (;;) {
            std::size_t first = 0;
            std::size_t last = 0;
            {
                std::unique_lock lock(mutex_);
                ++workersWaiting_;
                room_.wait(lock, [&] { return stopped_ || next_ < emitted_ + kWindow - kTake; });
                --workersWaiting_;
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
                done.clear();
                for (std::size_t index = first; index < last; ++index) {
                    done.push_back(job_(worker, index));
                }
                const std::lock_guard lock(mutex_);
                for (std::size_t index = first; index < last; ++index) {
                    results_[index % kWindow] = std::move(done[index - first]);
                }
                awaited = first <= emitted_ && emitted_ < last;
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
    std::vector<std::optional<Result>> results_;  // a ring of kWindow slots
    const std::size_t count_;
    const unsigned threads_;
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
