#include "forms/Form.h"

#include <commctrl.h>

#include <algorithm>
#include <cctype>
#include <cmath>

#include "forms/AccessibleName.h"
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
// A fixed border with a minimise button: the controls do not follow a
// change of size, so the window offers none.
constexpr DWORD kStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;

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

// The DPI of the monitor the window is on. GetDpiForWindow came with
// Windows 10 (1607); before it, every monitor has the screen's DPI.
int DpiOfWindow(HWND window, int screenDpi) {
    using GetDpiForWindowFunction = UINT(WINAPI*)(HWND);
    static const auto getDpiForWindow =
        reinterpret_cast<GetDpiForWindowFunction>(reinterpret_cast<void*>(
            GetProcAddress(GetModuleHandleW(L"user32.dll"), "GetDpiForWindow")));
    const UINT dpi = getDpiForWindow != nullptr ? getDpiForWindow(window) : 0;
    return dpi != 0 ? static_cast<int>(dpi) : screenDpi;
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

// The sizes (in pixels, square) of the images in icon group `resource` of
// this program, from the group's directory; none when it has no such group.
std::vector<int> IconSizes(int resource) {
    const HRSRC found = FindResourceW(ThisModule(), MAKEINTRESOURCEW(resource), RT_GROUP_ICON);
    const HGLOBAL loaded = found != nullptr ? LoadResource(ThisModule(), found) : nullptr;
    const auto* bytes =
        static_cast<const BYTE*>(loaded != nullptr ? LockResource(loaded) : nullptr);
    if (bytes == nullptr) {
        return {};
    }
    // A 6-byte header (reserved, type, count), then 14 bytes per image,
    // the first its width (0 for 256).
    constexpr std::size_t kHeader = 6;
    constexpr std::size_t kEntry = 14;
    const DWORD available = SizeofResource(ThisModule(), found);
    const std::size_t count = available >= kHeader ? (bytes[4] | bytes[5] << 8) : 0;
    std::vector<int> sizes;
    for (std::size_t i = 0; i < count && kHeader + (i + 1) * kEntry <= available; ++i) {
        const BYTE width = bytes[kHeader + i * kEntry];
        sizes.push_back(width == 0 ? 256 : width);
    }
    return sizes;
}

// The size a picture is loaded at for `dpi`: the design's 32 pixels at 96
// DPI, scaled, and then the largest size of the icon's own images at or
// below it (or its smallest), so that the image is drawn as it was drawn
// and not scaled, which blurs it or breaks its lines.
int PictureSize(int resource, int dpi) {
    constexpr int kDesignPixels = 32;
    const int wanted = MulDiv(kDesignPixels, dpi, 96);
    int best = 0;
    int smallest = 0;
    for (const int size : IconSizes(resource)) {
        if (size <= wanted && size > best) {
            best = size;
        }
        if (smallest == 0 || size < smallest) {
            smallest = size;
        }
    }
    return best != 0 ? best : (smallest != 0 ? smallest : wanted);
}

// A window's whole text. The length asked first may be larger than the
// text (never smaller); the copy's own count is the true one.
std::string WindowText(HWND window) {
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(
        GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
    return platform::FromUtf16(text);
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

    // Every handle has its owner from the moment it exists: a design entry
    // that fails part-way leaves nothing behind.
    const RECT frame = FrameFor(design.clientLeft, design.clientTop);
    window_.Reset(CreateWindowExW(0, kWindowClass, platform::ToUtf16(design.caption).c_str(),
                                  kStyle, frame.left, frame.top, frame.right - frame.left,
                                  frame.bottom - frame.top, nullptr, nullptr, ThisModule(), this));
    if (!window_) {
        platform::RaiseLastOsError();
    }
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
    NameControlsForScreenReaders();

    // Aware of each monitor's DPI, the window is laid out for the one it
    // opened on, which need not be the primary screen's.
    const int windowDpi = DpiOfWindow(hWnd(), dpiY_);
    ApplyDpi(windowDpi, windowDpi);
    if (windowDpi != dpi.y) {
        const RECT resized = FrameFor(design.clientLeft, design.clientTop);
        SetWindowPos(hWnd(), nullptr, 0, 0, resized.right - resized.left,
                     resized.bottom - resized.top, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    KeepInsideWorkArea();
}

// Windows leaves a window that places itself where it asked to be: one
// whose design puts it partly off its monitor's work area (a high DPI on a
// small screen) is moved inside it, its caption first where it cannot fit.
void Form::KeepInsideWorkArea() {
    RECT frame{};
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    if (!GetWindowRect(hWnd(), &frame) ||
        !GetMonitorInfoW(MonitorFromWindow(hWnd(), MONITOR_DEFAULTTONEAREST), &monitor)) {
        return;  // nothing to measure against: it stays where the design put it
    }
    const RECT& area = monitor.rcWork;
    const LONG left =
        std::max(area.left, std::min(frame.left, area.right - (frame.right - frame.left)));
    const LONG top =
        std::max(area.top, std::min(frame.top, area.bottom - (frame.bottom - frame.top)));
    if (left != frame.left || top != frame.top) {
        SetWindowPos(hWnd(), nullptr, left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

Form::~Form() = default;

// The window's frame for its design client area at `left`, `top` (twips)
// at the current DPI.
RECT Form::FrameFor(int left, int top) const {
    RECT frame{ToPixelsX(left), ToPixelsY(top), ToPixelsX(left + design_.clientWidth),
               ToPixelsY(top + design_.clientHeight)};
    AdjustWindowRectEx(&frame, kStyle, FALSE, 0);
    return frame;
}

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
        // Placed, sized and given its font and picture by ApplyDpi.
        const HWND handle = CreateWindowExW(kind.extendedStyle, kind.className, text.c_str(),
                                            WS_CHILD | WS_VISIBLE | kind.style, 0, 0, 0, 0, hWnd(),
                                            reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                                            ThisModule(), nullptr);
        if (handle == nullptr) {  // a child window is destroyed with its parent
            platform::RaiseLastOsError();
        }
        if (control.kind == ControlKind::TextBox) {
            SendMessageW(handle, EM_SETLIMITTEXT, 0, 0);  // no length limit
        }
        controls_.push_back({&control, handle, id});
        AddTooltip(controls_.back());
    }
}

// Lays the form out from its design at `dpiX` x `dpiY`: the font, every
// control's place and size, and the pictures. New font and pictures are
// handed to the controls before the old ones are released.
void Form::ApplyDpi(int dpiX, int dpiY) {
    dpiX_ = dpiX;
    dpiY_ = dpiY;
    const FontDesign& f = design_.font;
    OwnedFont font(CreateFontW(-static_cast<int>(std::lround(f.points * dpiY_ / 72.0)), 0, 0, 0,
                               f.weight, f.italic, f.underline, f.strikethrough,
                               static_cast<DWORD>(f.charset), OUT_DEFAULT_PRECIS,
                               CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE,
                               platform::ToUtf16(f.name).c_str()));
    if (!font) {
        platform::RaiseLastOsError();
    }
    std::vector<OwnedIcon> pictures;
    const auto redraw = static_cast<LPARAM>(IsWindowVisible(hWnd()));
    SendMessageW(hWnd(), WM_SETFONT, reinterpret_cast<WPARAM>(font.Get()), redraw);
    for (const ControlEntry& control : controls_) {
        const ControlDesign& d = *control.design;
        SetWindowPos(control.handle, nullptr, ToPixelsX(d.left), ToPixelsY(d.top),
                     ToPixelsX(d.width), ToPixelsY(d.height), SWP_NOZORDER | SWP_NOACTIVATE);
        SendMessageW(control.handle, WM_SETFONT, reinterpret_cast<WPARAM>(font.Get()), redraw);
        if (d.pictureResource != 0) {
            pictures.push_back(
                LoadIconSized(d.pictureResource, PictureSize(d.pictureResource, dpiX_)));
            SendMessageW(control.handle, BM_SETIMAGE, IMAGE_ICON,
                         reinterpret_cast<LPARAM>(pictures.back().Get()));
        }
    }
    font_ = std::move(font);
    pictures_ = std::move(pictures);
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

namespace {

// A caption as it is read aloud: without the access-key mark ("&&" is an
// ampersand) and without a closing colon.
std::string SpokenCaption(std::string_view caption) {
    std::string spoken;
    for (std::size_t i = 0; i < caption.size(); ++i) {
        if (caption[i] == '&' && i + 1 < caption.size()) {
            ++i;
        }
        spoken += caption[i];
    }
    while (!spoken.empty() && (spoken.back() == ':' || spoken.back() == ' ')) {
        spoken.pop_back();
    }
    return spoken;
}

// A caption with no words in it ("", "...") says nothing to a listener.
bool HasWords(std::string_view caption) {
    return std::any_of(caption.begin(), caption.end(),
                       [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; });
}

}  // namespace

// Each control is named as a sighted user reads it: a box by its label's
// caption, a button that shows a picture or no words by its tooltip. The
// system's proxies would name a box by whatever label stands before it in
// z-order, which the tab order fixes, and a picture button not at all.
void Form::NameControlsForScreenReaders() {
    for (const LabelFor& pair : design_.labels) {
        const ControlEntry* label = Find(pair.label);
        const ControlEntry* control = Find(pair.control);
        if (label == nullptr || control == nullptr) {
            platform::RaiseError(platform::errors::InvalidArgument, std::string(design_.name),
                                 "No control named '" +
                                     std::string(label == nullptr ? pair.label : pair.control) +
                                     "'");
        }
        GiveAccessibleName(control->handle,
                           platform::ToUtf16(SpokenCaption(label->design->caption)));
    }
    for (const ControlEntry& control : controls_) {
        const ControlDesign& d = *control.design;
        if (d.kind == ControlKind::PushButton && !d.tooltip.empty() &&
            (d.pictureResource != 0 || !HasWords(d.caption))) {
            GiveAccessibleName(control.handle, platform::ToUtf16(d.tooltip));
        }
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

void Form::OnFileDropped(std::function<void(const std::string&)> handler) {
    dropHandler_ = std::move(handler);
    DragAcceptFiles(hWnd(), TRUE);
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
    return WindowText(Control(name));
}

// Edit controls document only that the user's changes set the modified
// flag and that creation clears it, not what WM_SETTEXT does to it: the
// flag is cleared here, so that text the program set is never the user's.
void Form::SetText(std::string_view name, const std::string& text) {
    const HWND control = Control(name);
    SetWindowTextW(control, platform::ToUtf16(text).c_str());
    const ControlEntry* entry = FindByHandle(control);
    if (entry != nullptr && entry->design->kind == ControlKind::TextBox) {
        SendMessageW(control, EM_SETMODIFY, FALSE, 0);
    }
}

bool Form::EditedByUser(std::string_view name) const {
    return SendMessageW(Control(name), EM_GETMODIFY, 0, 0) != 0;
}

std::string Form::Caption() const {
    return WindowText(hWnd());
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
