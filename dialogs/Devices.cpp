#include "dialogs/Devices.h"

#include <windows.h>

#include <winspool.h>

#include <string>

#include "platform/win32/Owned.h"

namespace dialogs {

namespace {

void ReleaseScreenDC(HDC dc) {
    ReleaseDC(nullptr, dc);
}

}  // namespace

double ScreenTwipsPerPixelY() {
    const platform::Owned<HDC, &ReleaseScreenDC> screen(GetDC(nullptr));
    return 1440.0 / GetDeviceCaps(screen.Get(), LOGPIXELSY);
}

std::intptr_t CurrentPrinterDC() {
    static const HDC printer = [] {
        DWORD length = 0;
        GetDefaultPrinterW(nullptr, &length);
        if (length == 0) {
            return HDC{};
        }
        std::wstring name(length, L'\0');
        if (!GetDefaultPrinterW(name.data(), &length)) {
            return HDC{};
        }
        return CreateDCW(L"WINSPOOL", name.c_str(), nullptr, nullptr);
    }();
    return reinterpret_cast<std::intptr_t>(printer);
}

}  // namespace dialogs
