#include "platform/Terminal.h"

#include <windows.h>

#include <io.h>

namespace platform {

// _isatty answers true for every character device; only a console has a
// console mode.
bool IsTerminal(std::FILE* stream) {
    const auto handle = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stream)));
    DWORD mode = 0;
    return handle != INVALID_HANDLE_VALUE && GetConsoleMode(handle, &mode) != 0;
}

}  // namespace platform
