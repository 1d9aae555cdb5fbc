#include "forms/Form.h"

#include <commctrl.h>

#include <algorithm>
#include <cmath>

#include "forms/ErrorPresenter.h"
#include "platform/OsError.h"
#include "platform/RuntimeError.h"
#include "platform/win32/TextConversion.h"

namespace forms {
namespace {

constexpr wchar_t kWindowClass[] = L"FormsToolkitForm";
constexpr int kTwipsPerInch = 1440;
// Control ids start well above IDOK (1) and IDCANCEL (2): Enter and Escape
// in a text box send those ids, and they must reach no control.
constexpr int kFirstControlId = 1000;

HINSTANCE ThisModule() {
    return GetModuleHandleW(nullptr);
}

void RegisterWindowClass(WNDPROC procedure) {
    static const bool registered = [procedure] {
        INITCOMMONCONTROLSEX controls{sizeof(controls), ICC_WIN95_CLASSES | ICC_STANDARD_CLASSES};
        InitCommonControlsEx(&controls);
        WNDCLASSEXW windowClass{};
        windowClass.cbSize = sizeof(windowClass);
        windowClass.lpfnWndProc = procedure;
        windowClass.hInstance = ThisModule();
        windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
        windowClass.lpszClassName = kWindowClass;
        if (RegisterClassExW(&windowClass) == 0) {
            platform::RaiseLastOsError();
        }
        return true;
    }();
    (void)registered;
}

struct ScreenDpi {
    int x;
    int y;
};

ScreenDpi ReadScreenDpi() {
    const ScreenDC screen;
    return {screen.Caps(LOGPIXELSX), screen.Caps(LOGPIXELSY)};
}

struct ControlClass {
    const wchar_t* className;
    DWORD style;
    DWORD extendedStyle;
};

ControlClass ClassFor(const ControlDesign& control) {
    switch (control.kind) {
        case ControlKind::Label:
            // SS_NOTIFY: labels report clicks and take the mouse for tooltips.
            return {L"STATIC", SS_LEFT | SS_NOTIFY, 0};
        case ControlKind::TextBox:
            return {L"EDIT", ES_LEFT | ES_AUTOHSCROLL | WS_TABSTOP, WS_EX_CLIENTEDGE};
        case ControlKind::PushButton:
            return {L"BUTTON",
                    static_cast<DWORD>(BS_PUSHBUTTON | WS_TABSTOP |
                                       (control.pictureResource != 0 ? BS_ICON : 0)),
                    0};
    }
    return {L"STATIC", 0, 0};
}

// An icon resource of this program at `size` pixels; a missing one is an
// error in the design.
OwnedIcon LoadIconSized(int resource, int size) {
    OwnedIcon icon(static_cast<HICON>(
        LoadImageW(ThisModule(), MAKEINTRESOURCEW(resource), IMAGE_ICON, size, size, 0)));
    if (!icon) {
        platform::RaiseLastOsError();
    }
    return icon;
}

}  // namespace

void DestroyDetachedWindow(HWND window) {
    SetWindowLongPtrW(window, GWLP_USERDATA, 0);
    DestroyWindow(window);
}

Form::Form(const FormDesign& design) : design_(design) {
    RegisterWindowClass(&Form::WindowProc);
    const ScreenDpi dpi = ReadScreenDpi();
    dpiX_ = dpi.x;
    dpiY_ = dpi.y;

    // A fixed border with a minimise button: the controls do not follow a
    // change of size, so the window offers none.
    constexpr DWORD kStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
    RECT frame{ToPixelsX(design.clientLeft), ToPixelsY(design.clientTop),
               ToPixelsX(design.clientLeft + design.clientWidth),
               ToPixelsY(design.clientTop + design.clientHeight)};
    AdjustWindowRectEx(&frame, kStyle, FALSE, 0);
    // Every handle has its owner from the moment it exists: a design entry
    // that fails part-way leaves nothing behind.
    window_.Reset(CreateWindowExW(0, kWindowClass, platform::ToUtf16(design.caption).c_str(),
                                  kStyle, frame.left, frame.top, frame.right - frame.left,
                                  frame.bottom - frame.top, nullptr, nullptr, ThisModule(), this));
    if (!window_) {
        platform::RaiseLastOsError();
    }

    const FontDesign& f = design.font;
    font_.Reset(CreateFontW(-static_cast<int>(std::lround(f.points * dpiY_ / 72.0)), 0, 0, 0,
                            f.weight, f.italic, f.underline, f.strikethrough,
                            static_cast<DWORD>(f.charset), OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                            DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE,
                            platform::ToUtf16(f.name).c_str()));
    SendMessageW(hWnd(), WM_SETFONT, reinterpret_cast<WPARAM>(font_.Get()), FALSE);

    if (design.iconResource != 0) {
        bigIcon_ = LoadIconSized(design.iconResource, GetSystemMetrics(SM_CXICON));
        smallIcon_ = LoadIconSized(design.iconResource, GetSystemMetrics(SM_CXSMICON));
        SendMessageW(hWnd(), WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(bigIcon_.Get()));
        SendMessageW(hWnd(), WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(smallIcon_.Get()));
    }

    // Owned by the window, so destroyed with it.
    tooltips_ =
        CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr,
                        WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX, CW_USEDEFAULT, CW_USEDEFAULT,
                        CW_USEDEFAULT, CW_USEDEFAULT, hWnd(), nullptr, ThisModule(), nullptr);
    CreateControls();
    ApplyTabOrder();
}

Form::~Form() = default;

void Form::CreateControls() {
    controls_.reserve(design_.controls.size());
    for (const ControlDesign& control : design_.controls) {
        if (Find(control.name) != nullptr) {
            platform::RaiseError(platform::errors::InvalidArgument, std::string(design_.name),
                                 "Two controls named '" + std::string(control.name) + "'");
        }
        const ControlClass kind = ClassFor(control);
        const int id = kFirstControlId + static_cast<int>(controls_.size());
        const std::wstring text =
            control.pictureResource != 0 ? L"" : platform::ToUtf16(control.caption);
        const HWND handle = CreateWindowExW(
            kind.extendedStyle, kind.className, text.c_str(), WS_CHILD | WS_VISIBLE | kind.style,
            ToPixelsX(control.left), ToPixelsY(control.top), ToPixelsX(control.width),
            ToPixelsY(control.height), hWnd(), reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
            ThisModule(), nullptr);
        if (handle == nullptr) {  // a child window is destroyed with its parent
            platform::RaiseLastOsError();
        }
        SendMessageW(handle, WM_SETFONT, reinterpret_cast<WPARAM>(font_.Get()), FALSE);
        if (control.kind == ControlKind::TextBox) {
            SendMessageW(handle, EM_SETLIMITTEXT, 0, 0);  // no length limit
        }
        if (control.pictureResource != 0) {
            pictures_.push_back(LoadIconSized(control.pictureResource, MulDiv(32, dpiX_, 96)));
            SendMessageW(handle, BM_SETIMAGE, IMAGE_ICON,
                         reinterpret_cast<LPARAM>(pictures_.back().Get()));
        }
        controls_.push_back({&control, handle, id});
        AddTooltip(controls_.back());
    }
}

// The dialog manager walks the children in z-order for Tab and Shift+Tab,
// so the z-order is made the tab order.
void Form::ApplyTabOrder() {
    std::vector<const ControlEntry*> byTab;
    for (const ControlEntry& control : controls_) {
        byTab.push_back(&control);
    }
    std::sort(byTab.begin(), byTab.end(), [](const ControlEntry* a, const ControlEntry* b) {
        return a->design->tabIndex < b->design->tabIndex;
    });
    for (const ControlEntry* control : byTab) {
        SetWindowPos(control->handle, HWND_BOTTOM, 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    }
}

void Form::AddTooltip(const ControlEntry& control) {
    if (control.design->tooltip.empty()) {
        return;
    }
    std::wstring text = platform::ToUtf16(control.design->tooltip);
    TOOLINFOW tool{};
    tool.cbSize = sizeof(tool);
    tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    tool.hwnd = hWnd();
    tool.uId = reinterpret_cast<UINT_PTR>(control.handle);
    tool.lpszText = text.data();  // the tooltip control keeps its own copy
    SendMessageW(tooltips_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
}

void Form::OnClick(std::string_view control, std::function<void()> handler) {
    Control(control);  // a handler for no control is an error in the wiring
    clickHandlers_[std::string(control)] = std::move(handler);
}

void Form::Load() {
    if (loadHandler_) {
        RunEvent(loadHandler_);
    }
}

void Form::Show() {
    ShowWindow(hWnd(), SW_SHOW);
    UpdateWindow(hWnd());
    if (const HWND first = GetNextDlgTabItem(hWnd(), nullptr, FALSE)) {
        SetFocus(first);
    }
}

HWND Form::Control(std::string_view name) const {
    if (const ControlEntry* control = Find(name)) {
        return control->handle;
    }
    platform::RaiseError(platform::errors::InvalidArgument, std::string(design_.name),
                         "No control named '" + std::string(name) + "'");
}

std::string_view Form::NameOf(HWND handle) const {
    const ControlEntry* control = FindByHandle(handle);
    return control ? control->design->name : std::string_view();
}

std::string Form::Text(std::string_view name) const {
    const HWND control = Control(name);
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(control)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(
        GetWindowTextW(control, text.data(), static_cast<int>(text.size()))));
    return platform::FromUtf16(text);
}

void Form::SetText(std::string_view name, const std::string& text) {
    SetWindowTextW(Control(name), platform::ToUtf16(text).c_str());
}

std::string Form::Caption() const {
    wchar_t text[256] = {};
    GetWindowTextW(hWnd(), text, 256);
    return platform::FromUtf16(text);
}

std::string Form::Tooltip(std::string_view name) const {
    wchar_t text[256] = {};
    TOOLINFOW tool{};
    tool.cbSize = sizeof(tool);
    tool.hwnd = hWnd();
    tool.uId = reinterpret_cast<UINT_PTR>(Control(name));
    tool.lpszText = text;
    if (!SendMessageW(tooltips_, TTM_GETTOOLINFOW, 0, reinterpret_cast<LPARAM>(&tool))) {
        return {};
    }
    SendMessageW(tooltips_, TTM_GETTEXTW, 256, reinterpret_cast<LPARAM>(&tool));
    return platform::FromUtf16(text);
}

Rect Form::TwipsRect(std::string_view name) const {
    RECT bounds{};
    const HWND control = Control(name);
    GetWindowRect(control, &bounds);
    MapWindowPoints(nullptr, hWnd(), reinterpret_cast<POINT*>(&bounds), 2);
    return {ToTwipsX(bounds.left), ToTwipsY(bounds.top), ToTwipsX(bounds.right - bounds.left),
            ToTwipsY(bounds.bottom - bounds.top)};
}

Rect Form::ClientTwips() const {
    RECT client{};
    GetClientRect(hWnd(), &client);
    return {0, 0, ToTwipsX(client.right), ToTwipsY(client.bottom)};
}

bool Form::PreTranslateMessage(MSG& message) {
    if (message.message == WM_KEYDOWN && message.wParam == VK_RETURN) {
        const ControlEntry* focused = FindByHandle(message.hwnd);
        // Enter on a focused push button clicks it; no button is the
        // window's default, so Enter anywhere else clicks nothing.
        if (focused != nullptr && focused->design->kind == ControlKind::PushButton) {
            RaiseClick(focused->id);
            return true;
        }
    }
    return IsDialogMessageW(hWnd(), &message) != 0;
}

int Form::RunMessageLoop() {
    MSG message{};
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        if (!PreTranslateMessage(message)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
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
        if (!PreTranslateMessage(message)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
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
                SetTextColor(reinterpret_cast<HDC>(wParam),
                             static_cast<COLORREF>(control->design->foreColour));
            }
            return brush;
        }
        case WM_DESTROY:
            PostQuitMessage(0);
            window_.Release();  // being destroyed by the system, not by us
            return 0;
        default:
            return DefWindowProcW(hWnd(), message, wParam, lParam);
    }
}

void Form::RaiseClick(int controlId) {
    const ControlEntry* control = FindById(controlId);
    if (control == nullptr) {
        return;  // IDOK and IDCANCEL from Enter or Escape: no control has them
    }
    const auto handler = clickHandlers_.find(control->design->name);
    if (handler != clickHandlers_.end()) {
        RunEvent(handler->second);
    }
}

template <typename Matches>
const Form::ControlEntry* Form::FindIf(Matches matches) const {
    const auto found = std::find_if(controls_.begin(), controls_.end(), matches);
    return found != controls_.end() ? &*found : nullptr;
}

const Form::ControlEntry* Form::Find(std::string_view name) const {
    return FindIf([name](const ControlEntry& c) { return c.design->name == name; });
}

const Form::ControlEntry* Form::FindByHandle(HWND handle) const {
    return FindIf([handle](const ControlEntry& c) { return c.handle == handle; });
}

const Form::ControlEntry* Form::FindById(int id) const {
    return FindIf([id](const ControlEntry& c) { return c.id == id; });
}

int Form::ToPixelsX(int twips) const {
    return MulDiv(twips, dpiX_, kTwipsPerInch);
}
int Form::ToPixelsY(int twips) const {
    return MulDiv(twips, dpiY_, kTwipsPerInch);
}
int Form::ToTwipsX(int pixels) const {
    return MulDiv(pixels, kTwipsPerInch, dpiX_);
}
int Form::ToTwipsY(int pixels) const {
    return MulDiv(pixels, kTwipsPerInch, dpiY_);
}

}  // namespace forms
