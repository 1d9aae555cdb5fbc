#pragma once
// Jobs from one stream, run on a pool of reader threads that lives for the
// whole run, their results handed back on the calling thread in the
// stream's order: many small files are read at once while the output keeps
// the order of the command line, the tree or the list.
//
// The typed face below keeps the jobs and results; WorkCore (OrderedWork.cpp)
// keeps the window, the workers, the failures and the count of readers.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "cli/ReaderGate.h"

namespace cli {

// How many readers a run uses: `fixed` of them (-j), or as many as the
// measured rate of `workDone` rewards. `workDone` only grows; without it
// each finished job counts as a small file's worth.
struct Readers {
    unsigned fixed = 0;
    std::function<std::int64_t()> workDone;
};

class WorkCore final : public ReaderGate {
public:
    // At most this many jobs are taken from the stream ahead of the output.
    static constexpr std::size_t kWindow = 128;

    // What the core asks of the jobs, by the slot (0 .. kWindow-1) each
    // is kept in. `thread` is 0 for the calling thread, 1.. for workers.
    struct Hooks {
        std::function<bool(std::size_t slot)>
            produce;  // the next job into `slot`; false at the end
        std::function<bool(std::size_t slot)> inOrder;
        std::function<void(std::size_t slot, std::size_t thread)> run;
        std::function<bool(std::size_t slot)> shortOfDescriptors;
        std::function<void(std::size_t slot)> emit;
    };

    WorkCore(Hooks hooks, const Readers& readers);
    ~WorkCore();  // stops the workers and waits for them
    WorkCore(const WorkCore&) = delete;
    WorkCore& operator=(const WorkCore&) = delete;

    // The number of threads a run may use, the caller's included.
    std::size_t Threads() const;
    void Drive();

    bool TryExtraReader() override;
    void EndExtraReader() override;
    void Pace() override;

private:
    struct State;
    std::unique_ptr<State> state_;
};

template <typename Job, typename Worker, typename Result>
class OrderedWork {
public:
    using Next = std::function<std::optional<Job>()>;
    using Do = std::function<Result(Worker& worker, Job& job, ReaderGate& gate)>;
    using Emit = std::function<void(Job& job, Result& result)>;
    using InOrder = std::function<bool(const Job& job)>;
    using ShortOfDescriptors = std::function<bool(const Result& result)>;

    // Runs `work` on each job `next` yields, until it yields none, and
    // `emit` on each result, on the calling thread, in the jobs' order.
    //
    // - `next` and `emit` are called on the calling thread only; jobs are
    //   taken from `next` at most kWindow ahead of `emit`, which bounds the
    //   jobs and results held, whatever the stream's length.
    // - `inOrder` is asked once a job, on a worker's thread, so that an
    //   answer that would change (a file that appears meanwhile) is given
    //   once; the jobs it marks run on the calling thread, in order.
    // - Each thread has a Worker of its own (its buffers, its calculator),
    //   made on that thread when it first runs a job.
    // - A result `shortOfDescriptors` marks (the system had no descriptor to
    //   give) makes the pool run one reader fewer from then on, and the job
    //   runs again; it stands only when its reader was reading alone.
    // - Workers are a speed-up only: when none can start, or none has begun
    //   to run within the first span (held back, or not scheduled on a busy
    //   machine), the calling thread runs the job the output waits for.
    // - A job that raises ends the run once the results before it are
    //   emitted: the error reaches the caller then, and so does one that
    //   `next` or `emit` raises; no thread is left running.
    static void Run(const Next& next, const Do& work, const Emit& emit, const InOrder& inOrder = {},
                    const Readers& readers = {},
                    const ShortOfDescriptors& shortOfDescriptors = {}) {
        std::vector<std::optional<Job>> jobs(WorkCore::kWindow);
        std::vector<std::optional<Result>> results(WorkCore::kWindow);
        std::vector<std::optional<Worker>> workers;
        WorkCore::Hooks hooks{[&](std::size_t slot) {
                                  jobs[slot] = next();
                                  return jobs[slot].has_value();
                              },
                              [&](std::size_t slot) { return inOrder && inOrder(*jobs[slot]); },
                              {},
                              [&](std::size_t slot) {
                                  return shortOfDescriptors && shortOfDescriptors(*results[slot]);
                              },
                              [&](std::size_t slot) {
                                  emit(*jobs[slot], *results[slot]);
                                  jobs[slot].reset();
                                  results[slot].reset();
                              }};
        WorkCore* running = nullptr;
        hooks.run = [&](std::size_t slot, std::size_t thread) {
            if (!workers[thread]) {
                workers[thread].emplace();
            }
            results[slot].emplace(work(*workers[thread], *jobs[slot], *running));
        };
        WorkCore core(std::move(hooks), readers);
        running = &core;
        workers.resize(core.Threads());
        core.Drive();
    }
};

}  // namespace cli
