// The form's messages: keyboard navigation, the message loops, and what
// the window does with the system's messages (clicks, colours, activation
// and focus, dropped files, a new DPI, closing).

#include "forms/Form.h"

#include "forms/ErrorPresenter.h"
#include "platform/win32/TextConversion.h"

namespace forms {
namespace {

// With high contrast on, the user's colours win: a design colour (the
// link's blue) gives way to the system's colour for links.
COLORREF TextColourOf(const ControlDesign& design) {
    HIGHCONTRASTW contrast{};
    contrast.cbSize = sizeof contrast;
    if (SystemParametersInfoW(SPI_GETHIGHCONTRAST, sizeof contrast, &contrast, 0) &&
        (contrast.dwFlags & HCF_HIGHCONTRASTON) != 0) {
        return GetSysColor(COLOR_HOTLIGHT);
    }
    return static_cast<COLORREF>(design.foreColour);
}

// Sent by the shell once the window's taskbar button exists; only then
// may the button's progress be set.
UINT TaskbarButtonCreatedMessage() {
    static const UINT message = RegisterWindowMessageW(L"TaskbarButtonCreated");
    return message;
}

// The first file of a drop, or empty text.
std::string FirstDroppedFile(HDROP drop) {
    const UINT length = DragQueryFileW(drop, 0, nullptr, 0);  // without the NUL
    if (length == 0) {
        return {};
    }
    std::wstring name(length + 1, L'\0');
    if (DragQueryFileW(drop, 0, name.data(), length + 1) != length) {
        return {};
    }
    name.resize(length);
    return platform::FromUtf16(name);
}

}  // namespace

bool Form::PreTranslateMessage(MSG& message) {
    const ControlEntry* target = FindByHandle(message.hwnd);
    const bool toButton = target != nullptr && target->design->kind == ControlKind::PushButton;
    // Enter on a focused push button clicks it; no button is the window's
    // default, so Enter anywhere else clicks nothing.
    if (message.message == WM_KEYDOWN && message.wParam == VK_RETURN && toButton) {
        RaiseClick(target->id);
        return true;
    }
    // The dialog manager would take a bare letter typed on a button as an
    // access key; the window's access keys are Alt and a letter only.
    if (message.message == WM_CHAR && toButton) {
        return true;
    }
    return IsDialogMessageW(hWnd(), &message) != 0;
}

void Form::DispatchQueued(MSG& message) {
    if (!PreTranslateMessage(message)) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

int Form::RunMessageLoop() {
    MSG message{};
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        DispatchQueued(message);
    }
    return static_cast<int>(message.wParam);
}

void Form::PumpMessages() {
    MSG message{};
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (message.message == WM_QUIT) {
            PostQuitMessage(static_cast<int>(message.wParam));
            return;
        }
        DispatchQueued(message);
    }
}

LRESULT CALLBACK Form::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
        SetWindowLongPtrW(window, GWLP_USERDATA,
                          reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    auto* form = reinterpret_cast<Form*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (form == nullptr || !form->window_) {
        return DefWindowProcW(window, message, wParam, lParam);
    }
    return form->HandleMessage(message, wParam, lParam);
}

LRESULT Form::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_COMMAND: {
            const int code = HIWORD(wParam);
            if (code == BN_CLICKED || code == STN_CLICKED) {  // both are 0
                RaiseClick(LOWORD(wParam));
            }
            return 0;
        }
        case WM_CTLCOLORSTATIC: {
            const LRESULT brush = DefWindowProcW(hWnd(), message, wParam, lParam);
            const ControlEntry* control = FindByHandle(reinterpret_cast<HWND>(lParam));
            if (control != nullptr && control->design->foreColour != kDefaultColour) {
                SetTextColor(reinterpret_cast<HDC>(wParam), TextColourOf(*control->design));
            }
            return brush;
        }
        case WM_ACTIVATE:
            return OnActivate(wParam) ? 0 : DefWindowProcW(hWnd(), message, wParam, lParam);
        case WM_DROPFILES:
            OnDropFiles(reinterpret_cast<HDROP>(wParam));
            return 0;
        case WM_DPICHANGED:
            OnDpiChanged(LOWORD(wParam), HIWORD(wParam), *reinterpret_cast<const RECT*>(lParam));
            return 0;
        case WM_CLOSE:
            if (activeWork_ != nullptr) {
                // Stop the work first; the close follows when it has ended.
                closePending_ = true;
                activeWork_->RequestStop();
                return 0;
            }
            return DefWindowProcW(hWnd(), message, wParam, lParam);
        case WM_DESTROY:
            PostQuitMessage(0);
            window_.Release();  // being destroyed by the system, not by us
            return 0;
        default:
            if (message == TaskbarButtonCreatedMessage()) {
                taskbarButtonReady_ = true;
                return 0;
            }
            return DefWindowProcW(hWnd(), message, wParam, lParam);
    }
}

// As a dialog box does: the control that had the focus when the window was
// left gets it back when the window is active again (after a dialog, a
// message box, another program). Answers true when it placed the focus.
bool Form::OnActivate(WPARAM wParam) {
    if (LOWORD(wParam) == WA_INACTIVE) {
        const HWND focused = GetFocus();
        if (focused != nullptr && IsChild(hWnd(), focused)) {
            lastFocus_ = focused;
        }
        return false;
    }
    const bool minimised = HIWORD(wParam) != 0;
    if (minimised || lastFocus_ == nullptr || !IsWindow(lastFocus_)) {
        return false;
    }
    SetFocus(lastFocus_);
    return true;
}

// The system hands the drop's memory to the window, which gives it back
// with DragFinish whatever it does with the names. A drop is refused, not
// kept for later, while the window is busy: during background work, and
// while a modal box of its own is up (an Open dialog, an error box), whose
// modal loop would run the drop's check behind it, out of the user's
// sight and out of reach of the box's Cancel or Esc.
void Form::OnDropFiles(HDROP drop) {
    const std::string first = FirstDroppedFile(drop);
    DragFinish(drop);
    const bool busy = activeWork_ != nullptr || InsideEvent() || !IsWindowEnabled(hWnd());
    if (first.empty() || !dropHandler_ || busy) {
        return;
    }
    RunEvent([this, &first] { dropHandler_(first); });
}

// The window moved to a monitor of another DPI (or the user changed it):
// lay the form out again from its design, then take the place the system
// suggests, which keeps the window's size in twips.
void Form::OnDpiChanged(int dpiX, int dpiY, const RECT& suggested) {
    RunEvent([this, dpiX, dpiY] { ApplyDpi(dpiX, dpiY); });
    SetWindowPos(hWnd(), nullptr, suggested.left, suggested.top, suggested.right - suggested.left,
                 suggested.bottom - suggested.top, SWP_NOZORDER | SWP_NOACTIVATE);
}

void Form::RaiseClick(int controlId) {
    const ControlEntry* control = FindById(controlId);
    if (control == nullptr) {
        return;  // IDOK and IDCANCEL from Enter or Escape: no control has them
    }
    if (activeWork_ != nullptr) {
        return;  // no second piece of work while one runs
    }
    const auto handler = clickHandlers_.find(control->design->name);
    if (handler != clickHandlers_.end()) {
        RunEvent(handler->second);
    }
}

}  // namespace forms
