#include "tests/support/ThreadStarters.h"

#include <cerrno>
#include <condition_variable>
#include <mutex>
#include <system_error>
#include <utility>

namespace testing_support {
namespace {

std::thread FailToStart(std::function<void()>) {
    throw std::system_error(EAGAIN, std::generic_category(), "no thread for a test");
}

struct Gate {
    std::mutex lock;
    std::condition_variable opened;
    bool open = true;
};

Gate& HoldingGate() {
    static Gate gate;
    return gate;
}

std::thread StartHeldBack(std::function<void()> body) {
    return std::thread([body = std::move(body)] {
        Gate& gate = HoldingGate();
        {
            std::unique_lock hold(gate.lock);
            gate.opened.wait(hold, [&] { return gate.open; });
        }
        body();
    });
}

// What runs as each thread's work returns; copied into each thread as it
// starts, so a thread that outlives its seam calls what it was given.
std::function<void()>& EndReport() {
    static std::function<void()> report;
    return report;
}

std::thread StartReportingEnd(std::function<void()> body) {
    return std::thread([body = std::move(body), ended = EndReport()] {
        body();
        ended();
    });
}

}  // namespace

ThreadsCannotStart::ThreadsCannotStart() : previous_(platform::SetThreadStarter(&FailToStart)) {}

ThreadsCannotStart::~ThreadsCannotStart() {
    platform::SetThreadStarter(previous_);
}

ThreadsHeldBack::ThreadsHeldBack() {
    {
        const std::lock_guard hold(HoldingGate().lock);
        HoldingGate().open = false;
    }
    previous_ = platform::SetThreadStarter(&StartHeldBack);
}

ThreadsHeldBack::~ThreadsHeldBack() {
    Release();
    platform::SetThreadStarter(previous_);
}

void ThreadsHeldBack::Release() {
    {
        const std::lock_guard hold(HoldingGate().lock);
        HoldingGate().open = true;
    }
    HoldingGate().opened.notify_all();
}

ThreadEndsReported::ThreadEndsReported(std::function<void()> ended) {
    EndReport() = std::move(ended);
    previous_ = platform::SetThreadStarter(&StartReportingEnd);
}

ThreadEndsReported::~ThreadEndsReported() {
    platform::SetThreadStarter(previous_);
    EndReport() = nullptr;
}

}  // namespace testing_support
