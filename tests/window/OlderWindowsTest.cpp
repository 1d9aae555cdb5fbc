// The window as Windows before 10 version 1903 runs it: a copy of the
// program whose manifest asks for no UTF-8 code page, so that the ANSI
// code page is the system's own. Names and version texts outside that code
// page must still be the file's own: a look-alike name is not another
// file, and no character becomes a question mark.

#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/Utf8Path.h"
#include "platform/win32/TextConversion.h"
#include "tests/support/TempDir.h"
#include "tests/support/VersionFixtures.h"
#include "tests/support/win32/DialogDriver.h"
#include "tests/support/win32/StartedProgram.h"
#include "tests/window/BuiltProgram.h"

namespace {

using namespace testing_support;

// The window program copied to `dir`, its manifest's code-page element
// renamed (an element the system does not know is ignored).
std::string ProgramWithoutUtf8CodePage(const TempDir& dir) {
    std::ifstream in(platform::PathFromUtf8(BuiltProgram(WINDOW_PROGRAM)), std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::string element = "activeCodePage";
    int renamed = 0;
    for (std::size_t at = bytes.find(element); at != std::string::npos;
         at = bytes.find(element, at)) {
        bytes[at + element.size() - 1] = 'X';
        ++renamed;
    }
    EXPECT_EQ(renamed, 2) << "the manifest's code-page element, opening and closing";
    const std::string path = dir.PathOf("older windows.exe");
    std::ofstream(platform::PathFromUtf8(path), std::ios::binary) << bytes;
    return path;
}

std::wstring Quoted(const std::string& text) {
    return L"\"" + platform::ToUtf16(text) + L"\"";
}

// The boxes of the started window once a check has filled the size, in
// tab order: file name, CRC-32, size, version. A box asked while its
// window is busy may answer nothing: asked again then.
std::vector<std::string> ResultsOf(StartedProgram& program) {
    std::vector<std::string> boxes;
    for (int attempt = 0; attempt < 1000; ++attempt) {
        boxes = program.BoxTexts();
        if (boxes.size() == 4 && !boxes[0].empty() && !boxes[2].empty()) {
            break;
        }
        Sleep(10);
    }
    return boxes;
}

class OlderWindows : public ::testing::Test {
protected:
    const TempDir dir;
    const std::string program = ProgramWithoutUtf8CodePage(dir);
};

TEST_F(OlderWindows, ALookAlikeNameIsItsOwnFileAndUnicodeNamesAndVersionsAreWhole) {
    std::filesystem::copy_file(platform::PathFromUtf8(FixturePath("us_english.dll")),
                               platform::PathFromUtf8(dir.PathOf("copy.exe")));
    const std::string lookAlike = dir.Write("\xEF\xBD\x83opy.exe", BytesOf("just a text!"));
    const std::string unicodeName = dir.PathOf("v\xC3\xABr \xE2\x9C\x93 日本 😀.exe");
    std::filesystem::copy_file(platform::PathFromUtf8(FixturePath("us_english.dll")),
                               platform::PathFromUtf8(unicodeName));
    const struct {
        std::string file;
        std::string size;
        std::string version;
    } cases[] = {
        {lookAlike, "12", ""},
        {unicodeName,
         std::to_string(
             std::filesystem::file_size(platform::PathFromUtf8(FixturePath("us_english.dll")))),
         "1.06.0008"},
        {FixturePath("beyond_code_pages.dll"),
         std::to_string(std::filesystem::file_size(
             platform::PathFromUtf8(FixturePath("beyond_code_pages.dll")))),
         "2.0 '13 ß 日本"},
    };
    for (const auto& c : cases) {
        StartedProgram started(Quoted(program) + L" " + Quoted(c.file));
        ASSERT_TRUE(started.Started());
        const std::vector<std::string> boxes = ResultsOf(started);
        ASSERT_EQ(boxes.size(), 4u) << c.file;
        EXPECT_EQ(boxes[0], c.file);
        EXPECT_EQ(boxes[2], c.size) << c.file;
        EXPECT_EQ(boxes[3], c.version) << c.file;
        PostMessageW(started.Window(), WM_CLOSE, 0, 0);
        EXPECT_EQ(started.ExitCode(10'000), 0) << c.file;
    }
}

// A button of the window, found by its text.
HWND ButtonWithText(HWND window, const wchar_t* text) {
    for (HWND child = GetWindow(window, GW_CHILD); child != nullptr;
         child = GetWindow(child, GW_HWNDNEXT)) {
        wchar_t name[16] = {};
        wchar_t shown[64] = {};
        GetClassNameW(child, name, 16);
        GetWindowTextW(child, shown, 64);
        if (lstrcmpiW(name, L"Button") == 0 && lstrcmpW(shown, text) == 0) {
            return child;
        }
    }
    return nullptr;
}

// Picked in the program's own Open dialog, a name outside the code page is
// handed back whole and checked.
TEST_F(OlderWindows, AUnicodeNamePickedInTheDialogIsCheckedAsItIs) {
    const std::string unicodeName = dir.PathOf("gewählt ✓ 日本 😀.dll");
    std::filesystem::copy_file(platform::PathFromUtf8(FixturePath("us_english.dll")),
                               platform::PathFromUtf8(unicodeName));
    StartedProgram started(Quoted(program));
    ASSERT_TRUE(started.Started());
    const HWND window = started.Window();
    ASSERT_NE(window, nullptr);
    const HWND pick = ButtonWithText(window, L"...");
    ASSERT_NE(pick, nullptr);
    PostMessageW(pick, BM_CLICK, 0, 0);
    const HWND dialog = started.WindowOfClass(L"#32770");
    ASSERT_NE(dialog, nullptr);
    const HWND nameBox = FileNameBox(dialog);
    ASSERT_NE(nameBox, nullptr);
    SendMessageW(nameBox, WM_SETTEXT, 0,
                 reinterpret_cast<LPARAM>(platform::ToUtf16(unicodeName).c_str()));
    const HWND ok = FindChild(dialog, L"Button", IDOK);
    ASSERT_NE(ok, nullptr);
    PostMessageW(ok, BM_CLICK, 0, 0);
    const std::vector<std::string> boxes = ResultsOf(started);
    ASSERT_EQ(boxes.size(), 4u);
    EXPECT_EQ(boxes[0], unicodeName) << boxes[1] << "|" << boxes[2] << "|" << boxes[3];
    EXPECT_EQ(boxes[3], "1.06.0008");
    PostMessageW(window, WM_CLOSE, 0, 0);
    EXPECT_EQ(started.ExitCode(10'000), 0);
}

}  // namespace
