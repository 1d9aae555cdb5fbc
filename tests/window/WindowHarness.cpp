#include "tests/window/WindowHarness.h"

#include <shlobj.h>

#include <cstring>
#include <filesystem>

#include "platform/Application.h"
#include "platform/win32/TextConversion.h"
#include "tests/support/TempDir.h"

namespace testing_support {
namespace {

void RecordError(const platform::RuntimeError& error) {
    WindowTest::presented.push_back(error);
}

std::uint32_t RecordLaunch(const std::string& commandLine, std::int32_t windowStyle) {
    WindowTest::launched.push_back({commandLine, windowStyle});
    return 4242;
}

}  // namespace

WindowTest::WindowTest()
    : previousPresenter_(forms::SetErrorPresenter(&RecordError)),
      previousLauncher_(forms::SetShellLauncher(&RecordLaunch)) {
    presented.clear();
    launched.clear();
    window = std::make_unique<frmTestCRC32>();
    window->Show();
    Pump();
}

WindowTest::~WindowTest() {
    window.reset();
    forms::SetErrorPresenter(previousPresenter_);
    forms::SetShellLauncher(previousLauncher_);
}

void WindowTest::Click(const char* control) {
    SendMessageW(Form().Control(control), BM_CLICK, 0, 0);
    Pump();
}

void WindowTest::ClickLabel(const char* control) {
    const HWND label = Form().Control(control);
    SendMessageW(label, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(2, 2));
    SendMessageW(label, WM_LBUTTONUP, 0, MAKELPARAM(2, 2));
    Pump();
}

void WindowTest::PressKey(WPARAM key, bool shift) {
    BYTE keys[256] = {};
    GetKeyboardState(keys);
    keys[VK_SHIFT] = shift ? 0x80 : 0;
    SetKeyboardState(keys);
    PostMessageW(GetFocus(), WM_KEYDOWN, key, 1);
    if (key == VK_SPACE) {
        PostMessageW(GetFocus(), WM_KEYUP, key, 0xC0000001);
    }
    Pump();
    keys[VK_SHIFT] = 0;
    SetKeyboardState(keys);
}

void WindowTest::PressAltKey(char letter) {
    constexpr LPARAM kAltDown = 1 | (1 << 29);
    PostMessageW(GetFocus(), WM_SYSKEYDOWN, static_cast<WPARAM>(letter), kAltDown);
    PostMessageW(GetFocus(), WM_SYSCHAR, static_cast<WPARAM>(letter - 'A' + 'a'), kAltDown);
    Pump();
}

std::string WindowTest::Focused() {
    return std::string(Form().NameOf(GetFocus()));
}

std::vector<std::string> WindowTest::Boxes() {
    return {Text("txtFileSize"), Text("txtCRC32"), Text("txtVersion")};
}

// A drop as the shell makes it: a DROPFILES block with wide names.
HGLOBAL MakeDrop(const std::vector<std::string>& paths) {
    std::wstring names;
    for (const std::string& path : paths) {
        names += platform::ToUtf16(path) + L'\0';
    }
    names += L'\0';
    const std::size_t bytes = sizeof(DROPFILES) + names.size() * sizeof(wchar_t);
    const HGLOBAL drop = GlobalAlloc(GHND, bytes);
    auto* header = static_cast<DROPFILES*>(GlobalLock(drop));
    header->pFiles = sizeof(DROPFILES);
    header->fWide = TRUE;
    std::memcpy(reinterpret_cast<char*>(header) + sizeof(DROPFILES), names.data(),
                names.size() * sizeof(wchar_t));
    GlobalUnlock(drop);
    return drop;
}

std::string CaptionOf(HWND window) {
    wchar_t text[64] = {};
    DWORD_PTR copied = 0;
    SendMessageTimeoutW(window, WM_GETTEXT, 64, reinterpret_cast<LPARAM>(text), SMTO_ABORTIFHUNG,
                        1000, &copied);
    return platform::FromUtf16(text);
}

}  // namespace testing_support
