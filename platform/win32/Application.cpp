#include <windows.h>

#include "platform/Application.h"
#include "platform/OsError.h"
#include "platform/win32/TextConversion.h"

namespace platform {

std::string ExecutablePath() {
    std::wstring buffer(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length =
            GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
        if (length == 0) {
            RaiseLastOsError();
        }
        if (length < buffer.size()) {
            buffer.resize(length);
            return FromUtf16(buffer);
        }
        buffer.resize(buffer.size() * 2);
    }
}

}  // namespace platform
