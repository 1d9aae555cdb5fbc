#pragma once
// Owners for the window toolkit's handles: windows, fonts, icons and the
// screen's device context.

#include <windows.h>

#include "platform/win32/Owned.h"

namespace forms {

// A window the toolkit destroys. Its link to its C++ object is cut first,
// so that the messages of its destruction reach no half-destroyed object.
void DestroyDetachedWindow(HWND window);
inline void DeleteFont(HFONT font) {
    DeleteObject(font);
}
inline void DeleteIcon(HICON icon) {
    DestroyIcon(icon);
}

using OwnedWindow = platform::Owned<HWND, &DestroyDetachedWindow>;
using OwnedFont = platform::Owned<HFONT, &DeleteFont>;
using OwnedIcon = platform::Owned<HICON, &DeleteIcon>;

// The screen's device context, for reading its facts; released on leaving.
class ScreenDC {
public:
    ScreenDC() : dc_(GetDC(nullptr)) {}
    ~ScreenDC() {
        if (dc_ != nullptr) {
            ReleaseDC(nullptr, dc_);
        }
    }
    ScreenDC(const ScreenDC&) = delete;
    ScreenDC& operator=(const ScreenDC&) = delete;

    int Caps(int index) const { return GetDeviceCaps(dc_, index); }

private:
    HDC dc_;
};

}  // namespace forms
