#include "platform/win32/DeviceNames.h"

#include <windows.h>

#include <string_view>

namespace platform {

bool NamesADevice(const std::wstring& name) {
    if (name.starts_with(L"\\\\.\\") || name.starts_with(L"\\\\?\\")) {
        return false;
    }
    wchar_t full[MAX_PATH];
    const DWORD length = GetFullPathNameW(name.c_str(), MAX_PATH, full, nullptr);
    return length > 0 && length < MAX_PATH &&
           std::wstring_view(full, length).starts_with(L"\\\\.\\");
}

}  // namespace platform
