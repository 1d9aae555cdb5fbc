#include "platform/Terminal.h"

#include <signal.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <mutex>

namespace platform {
namespace {

constexpr int kInterrupts[] = {SIGINT, SIGTERM};

// What the handler needs, read with nothing but lock-free atomics: it runs
// in the middle of whatever the program was doing.
std::atomic<int> lineDescriptor{-1};
std::atomic<std::size_t> lineBlanks{0};

void WriteAll(int descriptor, const char* text, std::size_t length) {
    while (length > 0) {
        const ssize_t written = ::write(descriptor, text, length);
        if (written <= 0) {
            return;  // nothing more can be done from a handler
        }
        text += written;
        length -= static_cast<std::size_t>(written);
    }
}

extern "C" void ClearAndEnd(int signal) {
    static constexpr char kBlanks[] =
        "                                                                ";
    const int descriptor = lineDescriptor.load();
    std::size_t blanks = lineBlanks.load();
    if (descriptor >= 0 && blanks > 0) {
        WriteAll(descriptor, "\r", 1);
        for (; blanks > 0;) {
            const std::size_t part = std::min(blanks, sizeof kBlanks - 1);
            WriteAll(descriptor, kBlanks, part);
            blanks -= part;
        }
        WriteAll(descriptor, "\r", 1);
    }
    struct sigaction standard {};
    standard.sa_handler = SIG_DFL;
    sigemptyset(&standard.sa_mask);
    sigaction(signal, &standard, nullptr);
    raise(signal);  // delivered when this handler returns: the usual end and status
}

void InstallOnce() {
    static std::once_flag installed;
    std::call_once(installed, [] {
        for (const int signal : kInterrupts) {
            struct sigaction before {};
            if (sigaction(signal, nullptr, &before) != 0 || before.sa_handler == SIG_IGN) {
                continue;  // started to ignore it: so it stays
            }
            struct sigaction clear {};
            clear.sa_handler = ClearAndEnd;
            sigemptyset(&clear.sa_mask);
            sigaction(signal, &clear, nullptr);
        }
    });
}

}  // namespace

bool IsTerminal(std::FILE* stream) {
    return isatty(fileno(stream)) == 1;
}

std::optional<std::size_t> TerminalColumns(std::FILE* stream) {
    winsize size{};
    if (ioctl(fileno(stream), TIOCGWINSZ, &size) != 0 || size.ws_col == 0) {
        return std::nullopt;
    }
    return size.ws_col;
}

void ClearLineOnInterrupt(std::FILE* stream, std::size_t blanks) {
    lineDescriptor.store(fileno(stream));
    lineBlanks.store(blanks);
    if (blanks > 0) {
        InstallOnce();
    }
}

}  // namespace platform
