// The program started with a file on its command line, as "Send To", "Open
// with" and a shortcut start it: the window opens on that file and checks
// it; closed during a check, the process ends cleanly at once.

#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/Utf8Path.h"
#include "platform/win32/TextConversion.h"
#include "tests/support/TempDir.h"
#include "tests/support/win32/StartedProgram.h"
#include "tests/window/BuiltProgram.h"
#include "tests/window/WindowHarness.h"

namespace {

using namespace testing_support;
using Clock = std::chrono::steady_clock;

// The window program's command line with `file` as its argument: also the
// verb's command as the installer registers it, "%1" the item's path.
std::wstring CommandLineFor(const std::string& file) {
    return L"\"" + platform::ToUtf16(BuiltProgram(WINDOW_PROGRAM)) + L"\" \"" +
           platform::ToUtf16(file) + L"\"";
}

TEST(Start, AFileOnTheCommandLineIsCheckedAtOnce) {
    const TempDir dir;
    const std::string file = dir.Write("Prüfsumme € (1).txt", BytesOf("123456789"));
    StartedProgram program(CommandLineFor(file));
    ASSERT_TRUE(program.Started());
    ASSERT_NE(program.Window(), nullptr);
    // The four boxes, in any order: file name, size, CRC-32 and the empty
    // version.
    std::vector<std::string> expected{"", "9", "CBF43926", file};
    std::sort(expected.begin(), expected.end());
    std::vector<std::string> boxes;
    for (int attempt = 0; attempt < 1000 && boxes != expected; ++attempt) {
        boxes = program.BoxTexts();
        std::sort(boxes.begin(), boxes.end());
        Sleep(10);
    }
    EXPECT_EQ(boxes, expected);
    PostMessageW(program.Window(), WM_CLOSE, 0, 0);
    EXPECT_EQ(program.ExitCode(10'000), 0);
}

TEST(Start, ClosedDuringACheckTheProgramEndsCleanlyAtOnce) {
    const TempDir dir;
    // A sparse file, read at memory speed: large enough that the check
    // still runs when the window closes, and no larger than half of what the
    // disk has free (it takes no room, but some file systems refuse a file
    // larger than their free space). The program runs in a process of its
    // own, where no slow stand-in of the disk can be put in place.
    const std::string file = dir.Write("endless.bin", {});
    const std::uint64_t size = std::min<std::uint64_t>(
        std::uint64_t{64} << 30, std::filesystem::space(dir.Root()).available / 2);
    std::filesystem::resize_file(platform::PathFromUtf8(file), size);
    StartedProgram program(CommandLineFor(file));
    ASSERT_TRUE(program.Started());
    const HWND window = program.Window();
    ASSERT_NE(window, nullptr);
    bool checking = false;
    for (int attempt = 0; attempt < 1000 && !checking; ++attempt) {
        checking = CaptionOf(window).find('%') != std::string::npos;
        Sleep(10);
    }
    ASSERT_TRUE(checking);
    const auto closed = Clock::now();
    PostMessageW(window, WM_CLOSE, 0, 0);
    EXPECT_EQ(program.ExitCode(10'000), 0);
    std::printf("closed during a check, the process ended %.0f ms later\n",
                std::chrono::duration<double, std::milli>(Clock::now() - closed).count());
}

// The name in the started window's box and the first line of text of the
// error box it shows, once both are there.
struct Refusal {
    std::string name;
    std::string error;
};

Refusal RefusalOf(StartedProgram& program) {
    Refusal seen;
    const HWND box = program.WindowOfClass(L"#32770");
    const HWND window = program.WindowOfClass(L"FormsToolkitForm");
    for (const std::string& text : program.StaticTexts(box)) {
        if (text.rfind("Run-time error", 0) == 0) {
            seen.error = text.substr(0, text.find('\n'));
        }
    }
    const std::vector<std::string> boxes = program.BoxTexts(window);
    seen.name = boxes.empty() ? std::string() : boxes.front();  // the name box, first in tab order
    return seen;
}

// A folder or a drive handed over the way the shell quotes it ("C:\" and
// "C:\folder\", whose closing quote the command line's rules read as a
// quote kept) reaches the window without a quote, and gets the error the
// folder itself gets; a quoted file's name is checked as ever.
TEST(Start, AQuotedFolderOrDriveArrivesWithoutItsQuoteAndGetsAFoldersError) {
    const TempDir dir;
    const std::string folder = dir.MakeDirectory("Ordner mit Leerzeichen") + "\\";
    const struct {
        std::string name;
        std::wstring commandLine;
    } cases[] = {
        {folder, CommandLineFor(folder)},
        {"C:\\", CommandLineFor("C:\\")},
    };
    std::string folderError;
    for (const auto& c : cases) {
        StartedProgram program(c.commandLine);
        ASSERT_TRUE(program.Started());
        const Refusal seen = RefusalOf(program);
        EXPECT_EQ(seen.name, c.name);
        EXPECT_NE(seen.error, "");
        EXPECT_NE(seen.error, "Run-time error '52':") << "a quote reached the file name";
        if (folderError.empty()) {
            folderError = seen.error;
        }
        EXPECT_EQ(seen.error, folderError) << "a drive and a folder differ";
    }
    const std::string file = dir.Write("Prüf summe.txt", BytesOf("123456789"));
    StartedProgram program(CommandLineFor(file));
    ASSERT_TRUE(program.Started());
    std::vector<std::string> boxes;
    for (int attempt = 0; attempt < 1000 && (boxes.size() < 2 || boxes[1] != "CBF43926");
         ++attempt) {
        boxes = program.BoxTexts(program.WindowOfClass(L"FormsToolkitForm"));
        Sleep(10);
    }
    ASSERT_GE(boxes.size(), 2u);
    EXPECT_EQ(boxes[0], file);
    EXPECT_EQ(boxes[1], "CBF43926");
}

}  // namespace
