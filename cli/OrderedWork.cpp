#include "cli/OrderedWork.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <span>
#include <thread>
#include <utility>

#include "cli/ReaderCount.h"
#include "platform/Processors.h"
#include "platform/ProcessCpuTime.h"
#include "platform/ThreadStart.h"

namespace cli {
namespace {

using Clock = std::chrono::steady_clock;
using Lock = std::unique_lock<std::mutex>;

// Where a job of the window stands.
enum class Stage : char { Queued, Taken, Done, Left, Failed };

// Jobs are taken a few at a time and their results handed over together:
// a lock and a wake-up per file would cost more than a small file's reading.
constexpr std::size_t kTake = 8;
constexpr unsigned kMostReaders = 16;

// The worker the calling thread is, if it is one.
constexpr unsigned kNoWorker = ~0u;
thread_local unsigned thisWorker = kNoWorker;

}  // namespace

struct WorkCore::State {
    State(Hooks givenHooks, const Readers& readers)
        : hooks(std::move(givenHooks)),
          workDone(readers.workDone),
          fixed(readers.fixed),
          cores(platform::ProcessorsAvailable()),
          count(cores, std::max(kMostReaders, cores)),
          target(fixed != 0 ? fixed : count.Count()),
          threads(std::max(fixed, std::max(kMostReaders, cores)) + 1),
          stage(kWindow),
          failure(kWindow) {}

    const Hooks hooks;
    const std::function<std::int64_t()> workDone;
    const unsigned fixed;
    const unsigned cores;
    ReaderCount count;
    std::atomic<unsigned> target;  // readers that may read at once; written under the lock
    const std::size_t threads;     // the caller and every worker that may start

    std::mutex mutex;
    std::condition_variable ready;  // the caller's: the result it waits for
    std::condition_variable work;   // the workers': jobs, room to read, the end
    std::vector<Stage> stage;       // a ring of kWindow slots
    std::vector<std::exception_ptr> failure;
    std::size_t submitted = 0;  // jobs taken from the stream
    std::size_t next = 0;       // the next job no thread has taken
    std::size_t emitted = 0;
    std::size_t stopAt = SIZE_MAX;  // the first job that failed: none after it starts
    bool stopped = false;
    std::vector<std::thread> workers;
    unsigned begun = 0;                // workers that have begun to run
    std::deque<std::size_t> returned;  // jobs handed back by workers the count left out, in order
    unsigned idle = 0;                 // workers waiting for a job
    unsigned active = 0;               // workers running jobs
    unsigned helpers = 0;              // extra readers beside them
    unsigned retrying = 0;             // workers waiting to run a job again with fewer readers
    unsigned paused = 0;               // workers the count left out, waiting to read on
    std::int64_t jobsDone = 0;
    std::atomic<unsigned> running{0};      // jobs being run, on any thread
    std::atomic<std::uint64_t> starts{0};  // job runs begun so far

    Clock::time_point driveStart;
    // The span being measured.
    unsigned span = 0;
    Clock::time_point spanStart;
    std::int64_t spanWork = 0;
    std::chrono::nanoseconds spanProcessor{};

    std::size_t SlotOf(std::size_t index) const { return index % kWindow; }

    bool Runnable(unsigned worker) const {
        return worker < target && active + helpers + retrying + paused < target && HasQueued();
    }

    bool HasQueued() const { return !returned.empty() || next < std::min(submitted, stopAt); }

    // A reader is done or stands aside: whoever waits for room may go on.
    void FreedLocked() {
        if (retrying > 0 || paused > 0 || (idle > 0 && HasQueued())) {
            work.notify_all();
        }
    }

    std::int64_t WorkDone() const {
        return workDone ? workDone() : jobsDone * ReaderCount::kFileWork;
    }

    void StartWorkersLocked() {
        while (workers.size() < target && workers.size() + 1 < threads && !stopped) {
            const auto worker = static_cast<unsigned>(workers.size());
            std::thread thread = platform::TryStartThread([this, worker] { Work(worker); });
            if (!thread.joinable()) {
                return;  // the system has no more to give: fewer read
            }
            workers.push_back(std::move(thread));
        }
        work.notify_all();
    }

    void BeginSpanLocked(Clock::time_point now) {
        spanStart = now;
        spanWork = WorkDone();
        spanProcessor = platform::ProcessCpuTime();
    }

    Clock::time_point SpanEnd() const { return spanStart + ReaderCount::SpanLength(span); }

    // Ends the span when its time is up and sets the readers' count the
    // rate asks for.
    void JudgeLocked() {
        const auto now = Clock::now();
        if (fixed != 0 || now < SpanEnd()) {
            return;
        }
        const std::int64_t work = WorkDone();
        const auto processor = platform::ProcessCpuTime();
        target = count.Step({now - spanStart, work - spanWork, processor - spanProcessor});
        ++span;
        spanStart = now;
        spanWork = work;
        spanProcessor = processor;
        StartWorkersLocked();
    }

    void Work(unsigned worker) {
        thisWorker = worker;
        Lock lock(mutex);
        ++begun;
        std::vector<std::size_t> taken;
        for (;;) {
            if (!stopped && !Runnable(worker)) {
                ++idle;
                work.wait(lock, [&] { return stopped || Runnable(worker); });
                --idle;
            }
            if (stopped) {
                break;
            }
            TakeLocked(taken);
            ++active;
            lock.unlock();
            RunTaken(worker, taken);
            lock.lock();
            --active;
            FreedLocked();
            JudgeLocked();
        }
    }

    // A few jobs for a worker: those handed back first (they are older),
    // then the next ones of the stream. Fewer at a time when few are
    // queued, so that a short run of large files still spreads over every
    // reader.
    void TakeLocked(std::vector<std::size_t>& taken) {
        taken.clear();
        const std::size_t queued = returned.size() + (std::min(submitted, stopAt) - next);
        const std::size_t share = std::clamp<std::size_t>(queued / (2 * target), 1, kTake);
        while (taken.size() < share && !returned.empty()) {
            taken.push_back(returned.front());
            returned.pop_front();
        }
        while (taken.size() < share && next < std::min(submitted, stopAt)) {
            taken.push_back(next++);
        }
        for (const std::size_t index : taken) {
            stage[SlotOf(index)] = Stage::Taken;
        }
    }

    // Runs the jobs a worker took; hands to the caller those that run in
    // order, at once, and hands back those it has not begun once the count
    // of readers leaves it out.
    void RunTaken(unsigned worker, const std::vector<std::size_t>& taken) {
        std::vector<std::size_t> mine;
        mine.reserve(taken.size());
        bool leftAwaited = false;
        {
            std::vector<std::size_t> left;
            for (const std::size_t index : taken) {
                (hooks.inOrder(SlotOf(index)) ? left : mine).push_back(index);
            }
            if (!left.empty()) {
                const std::lock_guard hold(mutex);
                for (const std::size_t index : left) {
                    stage[SlotOf(index)] = Stage::Left;
                    leftAwaited = leftAwaited || index == emitted;
                }
            }
        }
        if (leftAwaited) {
            ready.notify_one();
        }
        // The results are handed over together, under one lock; a job
        // that fails, or a count that leaves this worker out, ends the
        // batch early.
        std::size_t ran = 0;
        bool failed = false;
        while (ran < mine.size() && !failed) {
            failed = !RunOne(worker + 1, mine[ran]);
            ++ran;
            if (worker >= target.load(std::memory_order_relaxed)) {
                break;
            }
        }
        const std::lock_guard hold(mutex);
        bool awaited = false;
        for (std::size_t i = 0; i < ran; ++i) {
            const std::size_t index = mine[i];
            stage[SlotOf(index)] = failed && i + 1 == ran ? Stage::Failed : Stage::Done;
            awaited = awaited || index == emitted;
        }
        jobsDone += static_cast<std::int64_t>(ran);
        if (failed) {
            stopAt = std::min(stopAt, mine[ran - 1] + 1);
            std::erase_if(returned, [&](std::size_t other) { return other >= stopAt; });
        }
        if (awaited) {
            ready.notify_one();
        }
        if (ran < mine.size()) {
            HandBackLocked(std::span(mine).subspan(ran));
        }
    }

    void HandBackLocked(std::span<const std::size_t> jobs) {
        for (const std::size_t index : jobs) {
            if (index < stopAt) {
                stage[SlotOf(index)] = Stage::Queued;
                returned.insert(std::lower_bound(returned.begin(), returned.end(), index), index);
            }
        }
        work.notify_all();
    }

    // Runs one job, again with fewer readers while the system has no
    // descriptor to give; answers false when it raised.
    bool RunOne(std::size_t thread, std::size_t index) {
        const std::size_t slot = SlotOf(index);
        for (;;) {
            // Alone: no other job ran at any time while this one did.
            const bool othersAtStart = running.fetch_add(1) > 0;
            const std::uint64_t start = ++starts;
            try {
                hooks.run(slot, thread);
            } catch (...) {
                --running;
                failure[slot] = std::current_exception();
                return false;
            }
            --running;
            const bool alone = !othersAtStart && starts.load() == start;
            if (!hooks.shortOfDescriptors(slot) || !FewerReaders(alone)) {
                return true;
            }
        }
    }

    // One reader fewer; waits until the readers left leave room for this
    // one. Answers false where the job ran alone, and the shortage is its
    // own.
    bool FewerReaders(bool alone) {
        Lock lock(mutex);
        if (alone || stopped) {
            return false;
        }
        if (fixed != 0) {
            target = std::max(1u, target - 1);
        } else if (count.Lower()) {
            target = count.Count();
        }
        --active;
        ++retrying;
        work.wait(lock, [&] { return stopped || active + helpers < target; });
        --retrying;
        ++active;
        return true;
    }

    void Stop() {
        std::vector<std::thread> started;
        {
            const std::lock_guard hold(mutex);
            stopped = true;
            started.swap(workers);
        }
        work.notify_all();
        for (std::thread& thread : started) {
            thread.join();
        }
    }

    // The stage of the job the output waits for, once there is something
    // to do about it: emit it, run it here, or take the next job from the
    // stream. Runs a job nobody took here when no worker could start, or
    // none has begun to run within the first span (held back, or not
    // scheduled on a busy machine).
    enum class Turn { Emit, RunHere, Produce, End };
    Turn NextTurn(bool more) {
        Lock lock(mutex);
        for (;;) {
            JudgeLocked();
            const bool room = more && submitted - emitted < kWindow;
            if (emitted == submitted) {
                return room ? Turn::Produce : Turn::End;
            }
            const Stage awaited = stage[SlotOf(emitted)];
            if (awaited == Stage::Done || awaited == Stage::Failed) {
                return Turn::Emit;
            }
            if (awaited == Stage::Left) {
                return Turn::RunHere;
            }
            if (room) {
                return Turn::Produce;
            }
            if (awaited == Stage::Queued && begun == 0 && next == emitted &&
                (workers.empty() || Clock::now() >= driveStart + ReaderCount::SpanLength(0))) {
                stage[SlotOf(emitted)] = Stage::Taken;
                ++next;
                return Turn::RunHere;
            }
            if (idle > 0 && HasQueued()) {
                work.notify_all();
            }
            ready.wait_until(lock, fixed != 0 && begun > 0 ? Clock::now() + std::chrono::hours(1)
                                   : fixed != 0            ? driveStart + ReaderCount::SpanLength(0)
                                                           : SpanEnd());
        }
    }

    void Drive() {
        {
            const std::lock_guard hold(mutex);
            driveStart = Clock::now();
            BeginSpanLocked(driveStart);
            StartWorkersLocked();
        }
        bool more = true;
        for (;;) {
            switch (NextTurn(more)) {
                case Turn::End:
                    return;
                case Turn::Produce:
                    Produce(more);
                    break;
                case Turn::RunHere:
                    RunHere();
                    Emit();
                    break;
                case Turn::Emit:
                    if (failure[SlotOf(emitted)]) {
                        std::rethrow_exception(failure[SlotOf(emitted)]);
                    }
                    Emit();
                    break;
            }
        }
    }

    // The calling thread reads as one of the readers the count allows.
    void RunHere() {
        {
            const std::lock_guard hold(mutex);
            ++active;
        }
        struct Done {
            State& state;
            ~Done() {
                const std::lock_guard hold(state.mutex);
                --state.active;
                state.FreedLocked();
            }
        } done{*this};
        if (!RunOne(0, emitted)) {
            std::rethrow_exception(failure[SlotOf(emitted)]);
        }
    }

    void Produce(bool& more) {
        if (!hooks.produce(SlotOf(submitted))) {
            more = false;
            return;
        }
        const std::lock_guard hold(mutex);
        stage[SlotOf(submitted)] = Stage::Queued;
        ++submitted;
        // Idle workers are woken for a good share of jobs, not for each:
        // a wake-up costs more than a small file's reading. The caller
        // wakes them too before it waits.
        if (idle > 0 && submitted - next >= kTake) {
            work.notify_all();  // the one woken must be one the count lets read
        }
    }

    void Emit() {
        hooks.emit(SlotOf(emitted));
        const std::lock_guard hold(mutex);
        ++emitted;
    }
};

WorkCore::WorkCore(Hooks hooks, const Readers& readers)
    : state_(std::make_unique<State>(std::move(hooks), readers)) {}

WorkCore::~WorkCore() {
    state_->Stop();
}

std::size_t WorkCore::Threads() const {
    return state_->threads;
}

void WorkCore::Drive() {
    state_->Drive();
}

bool WorkCore::TryExtraReader() {
    const std::lock_guard hold(state_->mutex);
    if (state_->active + state_->helpers >= state_->target) {
        return false;
    }
    ++state_->helpers;
    return true;
}

void WorkCore::EndExtraReader() {
    const std::lock_guard hold(state_->mutex);
    --state_->helpers;
    state_->FreedLocked();
}

// Between the reads of a file: a worker the count has left out stands
// aside until a reader's place is free, and the readers within the count
// read on. The calling thread and helpers are never held here.
void WorkCore::Pace() {
    State& state = *state_;
    if (thisWorker == kNoWorker || thisWorker < state.target.load(std::memory_order_relaxed)) {
        return;
    }
    Lock lock(state.mutex);
    if (thisWorker < state.target || state.stopped) {
        return;
    }
    --state.active;
    ++state.paused;
    state.FreedLocked();
    state.work.wait(lock, [&] {
        return state.stopped || thisWorker < state.target ||
               state.active + state.helpers + state.retrying < state.target;
    });
    --state.paused;
    ++state.active;
}

}  // namespace cli
