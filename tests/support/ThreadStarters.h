#pragma once
// Test seams for the threads the program starts: all of them fail to
// start, all of them start but wait before running their work, or they
// report when their work ends.

#include <functional>

#include "platform/ThreadStart.h"

namespace testing_support {

// While it lives, every thread the program tries to start fails to start,
// as when the system has reached a process or memory limit.
class ThreadsCannotStart {
public:
    ThreadsCannotStart();
    ~ThreadsCannotStart();
    ThreadsCannotStart(const ThreadsCannotStart&) = delete;
    ThreadsCannotStart& operator=(const ThreadsCannotStart&) = delete;

private:
    platform::ThreadStarter previous_;
};

// While it lives, threads start but wait before running their work until
// Release, as a thread that is not scheduled on a busy machine. Release
// before destroying whatever waits for such a thread to end.
class ThreadsHeldBack {
public:
    ThreadsHeldBack();
    ~ThreadsHeldBack();
    ThreadsHeldBack(const ThreadsHeldBack&) = delete;
    ThreadsHeldBack& operator=(const ThreadsHeldBack&) = delete;

    void Release();

private:
    platform::ThreadStarter previous_;
};

// While it lives, threads start as usual and `ended` runs on each one as
// its work returns: for awaiting the end of a thread its owner keeps.
class ThreadEndsReported {
public:
    explicit ThreadEndsReported(std::function<void()> ended);
    ~ThreadEndsReported();
    ThreadEndsReported(const ThreadEndsReported&) = delete;
    ThreadEndsReported& operator=(const ThreadEndsReported&) = delete;

private:
    platform::ThreadStarter previous_;
};

}  // namespace testing_support
