// The copy button and the web link.

#include <gtest/gtest.h>

#include <cstring>

#include "forms/Clipboard.h"
#include "tests/support/TempDir.h"
#include "tests/window/WindowHarness.h"

namespace {

using namespace testing_support;

// The clipboard's text exactly as the system holds it, in its ANSI form.
std::string ClipboardAnsiBytes() {
    std::string text;
    if (OpenClipboard(nullptr)) {
        if (const HANDLE data = GetClipboardData(CF_TEXT)) {
            text = static_cast<const char*>(GlobalLock(data));
            GlobalUnlock(data);
        }
        CloseClipboard();
    }
    return text;
}

// Puts `bytes` on the clipboard in `format`, as another program would.
void Seed(HWND owner, UINT format, const std::string& bytes) {
    const HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes.size() + 1);
    std::memcpy(GlobalLock(memory), bytes.c_str(), bytes.size() + 1);
    GlobalUnlock(memory);
    ASSERT_TRUE(OpenClipboard(owner));
    if (SetClipboardData(format, memory) == nullptr) {
        GlobalFree(memory);
        ADD_FAILURE() << "cannot seed format " << format;
    }
    CloseClipboard();
}

// A copy replaces everything: plain text and HTML another program left
// there are gone, and the window owns the clipboard.
TEST_F(WindowTest, CopyBeforeAnyCheckGivesFiveLabelledLines) {
    const HWND other = CreateWindowExW(0, L"STATIC", L"another program", 0, 0, 0, 0, 0,
                                       HWND_MESSAGE, nullptr, nullptr, nullptr);
    ASSERT_TRUE(OpenClipboard(other));
    EmptyClipboard();
    CloseClipboard();
    const UINT html = RegisterClipboardFormatW(L"HTML Format");
    Seed(other, CF_TEXT, "something else");
    Seed(other, html, "<b>something else</b>");
    ASSERT_TRUE(IsClipboardFormatAvailable(html));
    Click("cmdCopy");
    EXPECT_FALSE(IsClipboardFormatAvailable(html));
    EXPECT_EQ(GetClipboardOwner(), Form().hWnd());
    DestroyWindow(other);
    const std::string expected =
        "Tessivar CRC32 Check - https://tessivar.example\r\n"
        "FileName : \r\n"
        "Size     : \r\n"
        "CRC32    : \r\n"
        "Version  : ";
    EXPECT_EQ(forms::Clipboard::GetText(), expected);
    EXPECT_EQ(ClipboardAnsiBytes(), expected);
    EXPECT_TRUE(presented.empty());
}

TEST_F(WindowTest, CopyAfterAFailedCheckShowsTheNewPathWithTheOldResults) {
    const TempDir dir;
    SetText("txtFileName", dir.Write("first.bin", BytesOf("123456789")));
    Click("cmdHash");
    SetText("txtFileName", dir.PathOf("missing.bin"));
    Click("cmdHash");
    ASSERT_EQ(presented.size(), 1u);
    Click("cmdCopy");
    EXPECT_EQ(forms::Clipboard::GetText(),
              "Tessivar CRC32 Check - https://tessivar.example\r\n"
              "FileName : " +
                  dir.PathOf("missing.bin") +
                  "\r\n"
                  "Size     : 9\r\n"
                  "CRC32    : CBF43926\r\n"
                  "Version  : ");
}

TEST_F(WindowTest, LinkStartsTheCommandInterpreterMinimisedEachTime) {
    ClickLabel("lblWebLink");
    ClickLabel("lblWebLink");
    ASSERT_EQ(launched.size(), 2u);
    for (const LaunchedCommand& command : launched) {
        EXPECT_EQ(command.commandLine, "cmd /k start https://tessivar.example");
        EXPECT_EQ(command.windowStyle, 2);
    }
    EXPECT_TRUE(presented.empty());
}

}  // namespace
