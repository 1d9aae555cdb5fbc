// The copy button and the web link.

#include <gtest/gtest.h>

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

TEST_F(WindowTest, CopyBeforeAnyCheckGivesFiveLabelledLines) {
    forms::Clipboard::SetText("something else");
    Click("cmdCopy");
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
