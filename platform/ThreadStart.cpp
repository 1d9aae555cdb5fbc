#include "platform/ThreadStart.h"

#include <atomic>
#include <system_error>
#include <utility>

namespace platform {
namespace {

std::thread StartSystemThread(std::function<void()> body) {
    return std::thread(std::move(body));
}

std::atomic<ThreadStarter>& Starter() {
    static std::atomic<ThreadStarter> starter{&StartSystemThread};
    return starter;
}

}  // namespace

std::thread TryStartThread(std::function<void()> body) {
    try {
        return Starter().load()(std::move(body));
    } catch (const std::system_error&) {
        // The system has no thread to give (EAGAIN, out of memory): the
        // caller reads alone, which is what an empty thread tells it.
        return {};
    }
}

ThreadStarter SetThreadStarter(ThreadStarter starter) {
    return Starter().exchange(starter);
}

}  // namespace platform
