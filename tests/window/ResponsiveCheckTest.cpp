// The window around a check: it answers throughout a long one, shows its
// progress, stops on Esc or close, holds off input meanwhile; the focus it
// keeps; Alt-only access keys; dropped files; a new DPI.

#include <windows.h>

#include <shlobj.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <thread>

#include "forms/Clipboard.h"
#include "platform/Utf8Path.h"
#include "platform/win32/TextConversion.h"
#include "tests/support/ReferenceCrc32.h"
#include "tests/support/TempDir.h"
#include "tests/support/win32/DialogDriver.h"
#include "tests/window/SlowChecks.h"
#include "tests/window/WindowHarness.h"
#include "window/frmTestCRC32Design.h"

namespace {

using namespace testing_support;
using Clock = std::chrono::steady_clock;

double MillisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// A sparse file of zeros, `size` bytes: a few MiB, which every disk has.
std::string SparseFile(const TempDir& dir, const std::string& name, std::uint64_t size) {
    const std::string path = dir.Write(name, {});
    std::filesystem::resize_file(platform::PathFromUtf8(path), size);
    return path;
}

// A file long enough to hold a check for a while behind a slow stand-in of
// the disk: 64 pieces and a bit.
constexpr std::uint64_t kLongFile = (std::uint64_t{16} << 20) + 4099;
// How slow: the first of these waits per piece that makes the check take
// kWatchedMs or more is the one watched (how fast the rest of a check
// runs differs between systems and builds).
constexpr DWORD kWaitsPerPiece[] = {20, 80, 320};
constexpr double kWatchedMs = 600;
// With this wait, a check of kLongFile lasts seconds: it is always stopped
// first.
constexpr DWORD kEndlessWait = 200;

bool ShowsProgress(const std::string& caption) {
    return caption.rfind("CRC32 - ", 0) == 0 && caption.back() == '%';
}

// Waits (on a helper thread) until the window shows a check's progress.
bool WaitForProgress(HWND window) {
    const auto start = Clock::now();
    while (MillisecondsSince(start) < 20'000) {
        if (ShowsProgress(CaptionOf(window))) {
            return true;
        }
        Sleep(5);
    }
    return false;
}

TEST_F(WindowTest, ALongCheckAnswersThroughoutAndShowsItsProgress) {
    const TempDir dir;
    const HWND window = Form().hWnd();
    const std::uint64_t size = kLongFile;
    SetText("txtFileName", SparseFile(dir, "long.bin", size));
    for (const DWORD wait : kWaitsPerPiece) {
        const SlowChecks slowDisk(wait);
        std::atomic<bool> checking{true};
        double worst = 0;
        int samples = 0;
        bool allAnswered = true;
        std::vector<std::string> captions;
        std::atomic<bool> probed{false};
        std::thread probe([&] {
            while (checking) {
                const auto start = Clock::now();
                DWORD_PTR result = 0;
                allAnswered &= SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 1000,
                                                   &result) != 0;
                worst = std::max(worst, MillisecondsSince(start));
                ++samples;
                if (const std::string caption = CaptionOf(window); ShowsProgress(caption)) {
                    captions.push_back(caption);
                }
                Sleep(2);
            }
            probed = true;
        });
        const auto start = Clock::now();
        Click("cmdHash");
        const double took = MillisecondsSince(start);
        checking = false;
        // A probe sent as the check ends waits for this thread: it answers
        // until the probe has stopped, or that probe would time out here.
        while (!probed) {
            Pump();
            Sleep(1);
        }
        probe.join();
        std::printf(
            "a check of %llu bytes at %lu ms a piece took %.0f ms; the window answered %d "
            "probes, the slowest in %.1f ms; %zu showed progress\n",
            static_cast<unsigned long long>(size), static_cast<unsigned long>(wait), took, samples,
            worst, captions.size());
        EXPECT_TRUE(presented.empty());
        EXPECT_EQ(Text("txtFileSize"), std::to_string(size));
        char crc[9];
        std::snprintf(crc, sizeof crc, "%X", ~ReferenceUpdateZeros(0xFFFFFFFFu, size));
        EXPECT_EQ(Text("txtCRC32"), crc);
        EXPECT_EQ(Form().Caption(), "CRC32");
        if (took < kWatchedMs) {
            continue;  // too quick to watch: a slower disk
        }
        EXPECT_TRUE(allAnswered);
        EXPECT_GT(samples, 10);
        EXPECT_FALSE(captions.empty());
        return;
    }
    FAIL() << "even the slowest disk was read in under " << kWatchedMs << " ms";
}

// Progress shows only for a check that runs longer than a quarter of a
// second; a short one leaves the caption as it is.
// A check shorter than a quarter of a second changes nothing on screen. The
// slow stand-in makes it last long enough (a read or two of 100 ms) for a
// probe to see a caption that changed too early.
TEST_F(WindowTest, AShortCheckLeavesTheCaptionAlone) {
    const TempDir dir;
    SetText("txtFileName", dir.Write("short.bin", BytesOf("123456789")));
    const SlowChecks slowDisk(100);
    std::atomic<bool> checking{true};
    std::string changedTo;
    std::thread probe([&] {
        while (checking) {
            if (const std::string caption = CaptionOf(Form().hWnd()); caption != "CRC32") {
                changedTo = caption;
            }
            Sleep(1);
        }
    });
    const auto start = Clock::now();
    Click("cmdHash");
    const double took = MillisecondsSince(start);
    checking = false;
    probe.join();
    EXPECT_GE(took, 90) << "the stand-in was not in place";
    EXPECT_TRUE(changedTo.empty() || took >= 250) << changedTo << " after " << took << " ms";
    EXPECT_EQ(Text("txtCRC32"), "CBF43926");
}

// Esc, or closing the window, while a check runs.
class StoppedCheck : public WindowTest {
protected:
    // Checks a small file (the results to keep), then starts the endless
    // one and, once it shows progress, posts `message` to the window.
    // Answers the time from the post to the end of the check.
    double StopWith(UINT message, WPARAM wParam) {
        SetText("txtFileName", dir.Write("small.bin", BytesOf("123456789")));
        Click("cmdHash");
        kept = Boxes();
        const SlowChecks slowDisk(kEndlessWait);
        SetText("txtFileName", SparseFile(dir, "endless.bin", kLongFile));
        const HWND window = Form().hWnd();
        Clock::time_point posted{};
        bool sawProgress = false;
        std::thread stopper([&] {
            sawProgress = WaitForProgress(window);
            posted = Clock::now();
            PostMessageW(window, message, wParam, 1);
        });
        Click("cmdHash");
        const double took = MillisecondsSince(posted);
        stopper.join();
        EXPECT_TRUE(sawProgress);
        return took;
    }

    const TempDir dir;
    std::vector<std::string> kept;
};

TEST_F(StoppedCheck, EscStopsItAndChangesNothing) {
    const double took = StopWith(WM_KEYDOWN, VK_ESCAPE);
    std::printf("Esc to the end of the check: %.1f ms\n", took);
    EXPECT_LT(took, 2000);
    EXPECT_EQ(Boxes(), kept);
    EXPECT_TRUE(presented.empty());
    EXPECT_EQ(Form().Caption(), "CRC32");
}

TEST_F(StoppedCheck, ClosingTheWindowStopsItThenCloses) {
    const double took = StopWith(WM_CLOSE, 0);
    std::printf("close to the end of the check: %.1f ms\n", took);
    EXPECT_LT(took, 2000);
    EXPECT_TRUE(presented.empty());
    Pump();  // the close, postponed until the check ended
    EXPECT_FALSE(IsWindow(Form().hWnd()));
    MSG quit{};
    EXPECT_TRUE(PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
}

TEST_F(StoppedCheck, ClicksAndKeysDuringACheckDoNothing) {
    forms::Clipboard::Clear(Form().hWnd());
    forms::Clipboard::SetText(Form().hWnd(), "before");
    const SlowChecks slowDisk(kEndlessWait);
    SetText("txtFileName", SparseFile(dir, "endless.bin", kLongFile));
    const HWND window = Form().hWnd();
    const HWND copy = Form().Control("cmdCopy");
    const HWND box = Form().Control("txtFileName");
    std::thread user([&] {
        ASSERT_TRUE(WaitForProgress(window));
        PostMessageW(copy, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(3, 3));
        PostMessageW(copy, WM_LBUTTONUP, 0, MAKELPARAM(3, 3));
        PostMessageW(copy, BM_CLICK, 0, 0);
        PostMessageW(box, WM_CHAR, L'x', 1);
        PostMessageW(window, WM_SYSKEYDOWN, 'C', 1 | (1 << 29));
        PostMessageW(window, WM_SYSCHAR, 'c', 1 | (1 << 29));
        Sleep(100);
        PostMessageW(window, WM_KEYDOWN, VK_ESCAPE, 1);
    });
    Click("cmdHash");
    user.join();
    Pump();
    EXPECT_EQ(forms::Clipboard::GetText(), "before");
    EXPECT_EQ(Text("txtFileName").find('x'), std::string::npos);
    EXPECT_EQ(Boxes(), (std::vector<std::string>{"", "", ""}));
    EXPECT_TRUE(presented.empty());
}

TEST_F(WindowTest, TheFocusComesBackAfterADialogAndAfterAnotherWindow) {
    SetFocus(Form().Control("cmdPick"));
    CancelNextDialog();
    Click("cmdPick");
    ASSERT_TRUE(DialogWasAnswered());
    ASSERT_EQ(presented.size(), 1u);  // "File not found": the box was empty
    EXPECT_EQ(Focused(), "cmdPick");

    ConfirmNextDialogWith(FixturePath("us_english.dll"));
    Click("cmdPick");
    ASSERT_TRUE(DialogWasAnswered());
    EXPECT_EQ(Focused(), "cmdPick");

    SetFocus(Form().Control("txtCRC32"));
    const HWND other = CreateWindowExW(0, L"STATIC", L"another window", WS_POPUP | WS_VISIBLE, 0, 0,
                                       50, 50, nullptr, nullptr, nullptr, nullptr);
    SetActiveWindow(other);
    Pump();
    EXPECT_NE(Focused(), "txtCRC32");
    SetActiveWindow(Form().hWnd());
    Pump();
    EXPECT_EQ(Focused(), "txtCRC32");
    DestroyWindow(other);
}

TEST_F(WindowTest, ABareLetterOnAButtonDoesNothingAltAndTheLetterChecks) {
    SetText("txtFileName", FixturePath("us_english.dll"));
    for (const char* button : {"cmdCopy", "cmdPick", "cmdHash"}) {
        SetFocus(Form().Control(button));
        PressKey('C');
        EXPECT_EQ(Text("txtVersion"), "") << "a bare C on " << button;
    }
    PressAltKey('C');
    EXPECT_EQ(Text("txtVersion"), "1.06.0008");
}

TEST_F(WindowTest, ADroppedFileIsCheckedTheFirstOfSeveral) {
    const TempDir dir;
    const std::string first = dir.Write("Prüfsumme €.txt", BytesOf("123456789"));
    const std::string second = FixturePath("us_english.dll");
    SendMessageW(Form().hWnd(), WM_DROPFILES, reinterpret_cast<WPARAM>(MakeDrop({first, second})),
                 0);
    Pump();
    EXPECT_EQ(Text("txtFileName"), first);
    EXPECT_EQ(Text("txtFileSize"), "9");
    EXPECT_EQ(Text("txtCRC32"), "CBF43926");
    EXPECT_TRUE(presented.empty());
}

// A file dropped while a check runs is not checked, then or later: the
// check in progress ends with its own file's results.
TEST_F(WindowTest, AFileDroppedDuringACheckIsIgnored) {
    const TempDir dir;
    const std::string checked = SparseFile(dir, "checked.bin", kLongFile);
    const std::string dropped = dir.Write("dropped.txt", BytesOf("123456789"));
    SetText("txtFileName", checked);
    const SlowChecks slowDisk(kWaitsPerPiece[0]);
    const HWND window = Form().hWnd();
    std::thread user([&] {
        ASSERT_TRUE(WaitForProgress(window));
        PostMessageW(window, WM_DROPFILES, reinterpret_cast<WPARAM>(MakeDrop({dropped})), 0);
    });
    Click("cmdHash");
    user.join();
    Pump();
    EXPECT_EQ(Text("txtFileName"), checked);
    EXPECT_EQ(Text("txtFileSize"), std::to_string(kLongFile));
    for (const platform::RuntimeError& error : presented) {
        ADD_FAILURE() << "presented " << error.Number() << " " << error.Description();
    }
}

TEST_F(WindowTest, ANewDpiLaysTheWindowOutAgainFromItsDesign) {
    constexpr int kDpi = 144;
    RECT frame{};
    GetWindowRect(Form().hWnd(), &frame);
    RECT suggested{frame.left, frame.top, frame.left + MulDiv(frame.right - frame.left, 3, 2),
                   frame.top + MulDiv(frame.bottom - frame.top, 3, 2)};
    SendMessageW(Form().hWnd(), WM_DPICHANGED, MAKEWPARAM(kDpi, kDpi),
                 reinterpret_cast<LPARAM>(&suggested));
    for (const forms::ControlDesign& c : kFrmTestCRC32Design.controls) {
        RECT bounds{};
        GetWindowRect(Form().Control(c.name), &bounds);
        MapWindowPoints(nullptr, Form().hWnd(), reinterpret_cast<POINT*>(&bounds), 2);
        EXPECT_EQ(bounds.left, MulDiv(c.left, kDpi, 1440)) << c.name;
        EXPECT_EQ(bounds.top, MulDiv(c.top, kDpi, 1440)) << c.name;
        EXPECT_EQ(bounds.right - bounds.left, MulDiv(c.width, kDpi, 1440)) << c.name;
        EXPECT_EQ(bounds.bottom - bounds.top, MulDiv(c.height, kDpi, 1440)) << c.name;
    }
    LOGFONTW font{};
    GetObjectW(reinterpret_cast<HFONT>(SendMessageW(Form().Control("txtCRC32"), WM_GETFONT, 0, 0)),
               sizeof font, &font);
    EXPECT_EQ(font.lfHeight, -MulDiv(825, kDpi, 7200));
    const auto picture = reinterpret_cast<HICON>(
        SendMessageW(Form().Control("cmdCopy"), BM_GETIMAGE, IMAGE_ICON, 0));
    ICONINFO info{};
    ASSERT_TRUE(GetIconInfo(picture, &info));
    BITMAP bitmap{};
    GetObjectW(info.hbmColor, sizeof bitmap, &bitmap);
    EXPECT_EQ(bitmap.bmWidth, 48);
    DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);
    RECT now{};
    GetWindowRect(Form().hWnd(), &now);
    EXPECT_EQ(now.right - now.left, suggested.right - suggested.left);
}

}  // namespace
