#pragma once
// What a piece of background work and the window share while it runs: a
// request to stop, and how far the work has come. Safe to use from both
// threads.

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <utility>

namespace forms {

// Raised by work that sees StopRequested, to leave at once.
struct WorkStopped {};

class WorkControl {
public:
    // True once the user asked to stop (Esc, closing the window). The work
    // stops at its next chance; whatever it raises on the way out is the
    // stop itself and is not presented.
    bool StopRequested() const noexcept { return stop_.load(std::memory_order_relaxed); }
    void RequestStop() noexcept { stop_.store(true, std::memory_order_relaxed); }

    // `done` of `total` units; cheap enough to call for every block read.
    void ReportProgress(std::int64_t done, std::int64_t total) noexcept {
        const int percent = total > 0 ? static_cast<int>(done * 100 / total) : 0;
        percent_.store(percent, std::memory_order_relaxed);
    }
    int Percent() const noexcept { return percent_.load(std::memory_order_relaxed); }

    // For a wait of the work's that cancelling its thread's read does not
    // end (a stream's helper thread): the window calls `interrupt`
    // from its thread with each stop request until the work ends or the
    // work takes it back (empty). The work takes it back before whatever it
    // reaches goes away.
    void SetInterrupt(std::function<void()> interrupt) {
        const std::lock_guard hold(interruptLock_);
        interrupt_ = std::move(interrupt);
    }
    void Interrupt() {
        const std::lock_guard hold(interruptLock_);
        if (interrupt_) {
            interrupt_();
        }
    }

private:
    std::mutex interruptLock_;
    std::function<void()> interrupt_;
    std::atomic<bool> stop_{false};
    std::atomic<int> percent_{0};
};

// Sets a work's interrupt for the life of a scope.
class InterruptScope {
public:
    InterruptScope(WorkControl& control, std::function<void()> interrupt) : control_(control) {
        control_.SetInterrupt(std::move(interrupt));
    }
    ~InterruptScope() { control_.SetInterrupt({}); }
    InterruptScope(const InterruptScope&) = delete;
    InterruptScope& operator=(const InterruptScope&) = delete;

private:
    WorkControl& control_;
};

}  // namespace forms
