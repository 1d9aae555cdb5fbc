#include "dialogs/Devices.h"

#include <windows.h>

#include <winspool.h>

#include <string>

namespace dialogs {

double ScreenTwipsPerPixelY() {
    const HDC screen = GetDC(nullptr);
    const int dotsPerInch = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    return 1440.0 / dotsPerInch;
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
