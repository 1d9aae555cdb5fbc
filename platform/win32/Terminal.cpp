#include "platform/Terminal.h"

#include <windows.h>

#include <io.h>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <string>

namespace platform {
namespace {

HANDLE HandleOf(std::FILE* stream) {
    return reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stream)));
}

std::atomic<HANDLE> lineHandle{INVALID_HANDLE_VALUE};
std::atomic<std::size_t> lineBlanks{0};

// The system calls it on a thread of its own; answering FALSE passes the
// event on to the next handler, the default one, which ends the process
// as Ctrl-C ends it.
BOOL WINAPI ClearAndPassOn(DWORD event) {
    if (event == CTRL_C_EVENT || event == CTRL_BREAK_EVENT || event == CTRL_CLOSE_EVENT) {
        const HANDLE handle = lineHandle.load();
        const std::size_t blanks = lineBlanks.load();
        if (handle != INVALID_HANDLE_VALUE && blanks > 0) {
            std::string text(blanks + 2, ' ');
            text.front() = '\r';
            text.back() = '\r';
            DWORD written = 0;  // a failed write leaves the line; the process ends anyway
            WriteFile(handle, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
        }
    }
    return FALSE;
}

}  // namespace

// _isatty answers true for every character device; only a console has a
// console mode.
bool IsTerminal(std::FILE* stream) {
    const HANDLE handle = HandleOf(stream);
    DWORD mode = 0;
    return handle != INVALID_HANDLE_VALUE && GetConsoleMode(handle, &mode) != 0;
}

std::optional<std::size_t> TerminalColumns(std::FILE* stream) {
    CONSOLE_SCREEN_BUFFER_INFO info{};
    if (!GetConsoleScreenBufferInfo(HandleOf(stream), &info) || info.dwSize.X <= 0) {
        return std::nullopt;
    }
    return static_cast<std::size_t>(info.dwSize.X);
}

void ClearLineOnInterrupt(std::FILE* stream, std::size_t blanks) {
    lineHandle.store(HandleOf(stream));
    lineBlanks.store(blanks);
    if (blanks > 0) {
        static std::once_flag installed;
        // Should the system refuse the handler, Ctrl-C only leaves the line
        // on the screen: nothing the run reads or writes depends on it.
        std::call_once(installed, [] { SetConsoleCtrlHandler(ClearAndPassOn, TRUE); });
    }
}

}  // namespace platform
