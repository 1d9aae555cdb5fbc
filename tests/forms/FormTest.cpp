// The window toolkit on designs of its own: a name the design does not
// hold is an error where it is used, and a design that fails part-way
// leaves no window behind.

#include <windows.h>

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

#include "forms/CommandLine.h"
#include "forms/Form.h"
#include "forms/MessageWait.h"
#include "platform/OsError.h"
#include "platform/RuntimeError.h"
#include "platform/win32/TextConversion.h"

namespace {

using forms::ControlDesign;
using forms::ControlKind;

constexpr forms::FontDesign kFont{"Tahoma", 8.25, 400, 0, false, false, false};

constexpr std::array<ControlDesign, 2> kGoodControls{{
    {"lblName", ControlKind::Label, "Name", "", 120, 120, 1000, 255, 1},
    {"txtName", ControlKind::TextBox, "", "Your name", 1200, 120, 2000, 315, 0},
}};

// Built in order until the last entry, whose picture this program lacks.
constexpr std::array<ControlDesign, 3> kBadPicture{{
    kGoodControls[0],
    kGoodControls[1],
    {"cmdGo", ControlKind::PushButton, "", "", 3300, 120, 615, 615, 2, 4242},
}};

constexpr std::array<ControlDesign, 3> kTwiceTheSameName{{
    kGoodControls[0],
    kGoodControls[1],
    {"txtName", ControlKind::TextBox, "", "", 1200, 600, 2000, 315, 2},
}};

constexpr forms::FormDesign Design(std::span<const ControlDesign> controls) {
    return {"frmSample", "Sample", 3500, 1000, 1000, 1000, kFont, 0, controls};
}

BOOL CALLBACK CountWindow(HWND, LPARAM counter) {
    ++*reinterpret_cast<int*>(counter);
    return TRUE;
}

// The top-level windows of this thread: a form's own and its tooltips'.
int WindowsOfThisThread() {
    int count = 0;
    EnumThreadWindows(GetCurrentThreadId(), &CountWindow, reinterpret_cast<LPARAM>(&count));
    return count;
}

// A name from the command line reaches the window as a full path.
TEST(CommandLine, NamesBecomeFullPaths) {
    wchar_t folder[MAX_PATH];
    ASSERT_GT(GetCurrentDirectoryW(MAX_PATH, folder), 0u);
    std::string here = platform::FromUtf16(folder);
    if (!here.ends_with('\\')) {
        here += '\\';
    }
    EXPECT_EQ(forms::FullPathName("file.txt"), here + "file.txt");
    EXPECT_EQ(forms::FullPathName("sub\\..\\Prüf (1).txt"), here + "Prüf (1).txt");
    EXPECT_EQ(forms::FullPathName("C:\\dir\\f.bin"), "C:\\dir\\f.bin");
}

TEST(Form, ANameTheDesignDoesNotHoldIsAnErrorWhereItIsUsed) {
    static constexpr auto kDesign = Design(kGoodControls);
    forms::Form form(kDesign);
    form.SetText("txtName", "Ada");
    EXPECT_EQ(form.Text("txtName"), "Ada");
    for (const auto& use : {+[](forms::Form& f) { f.Text("txtNmae"); },
                            +[](forms::Form& f) { f.SetText("txtNmae", "x"); },
                            +[](forms::Form& f) { f.Control("txtNmae"); },
                            +[](forms::Form& f) { f.Tooltip("txtNmae"); },
                            +[](forms::Form& f) { f.OnClick("txtNmae", [] {}); }}) {
        try {
            use(form);
            ADD_FAILURE() << "an unknown control name was accepted";
        } catch (const platform::RuntimeError& error) {
            EXPECT_EQ(error.Number(), 5);
            EXPECT_EQ(error.Source(), "frmSample");
            EXPECT_EQ(error.Description(), "No control named 'txtNmae'");
        }
    }
}

// A design that places the window partly off the screen (as a high DPI on
// a small screen does) still opens inside the monitor's work area.
TEST(Form, AWindowPlacedOffTheScreenOpensInsideTheWorkArea) {
    static constexpr forms::FormDesign kFarOff{"frmSample", "Sample", 3500, 1000,         200'000,
                                               200'000,     kFont,    0,    kGoodControls};
    forms::Form form(kFarOff);
    RECT frame{};
    ASSERT_TRUE(GetWindowRect(form.hWnd(), &frame));
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    ASSERT_TRUE(
        GetMonitorInfoW(MonitorFromWindow(form.hWnd(), MONITOR_DEFAULTTONEAREST), &monitor));
    EXPECT_GE(frame.left, monitor.rcWork.left);
    EXPECT_GE(frame.top, monitor.rcWork.top);
    EXPECT_LE(frame.right, monitor.rcWork.right);
    EXPECT_LE(frame.bottom, monitor.rcWork.bottom);
}

TEST(Form, ADesignThatFailsPartWayLeavesNoWindowBehind) {
    const int before = WindowsOfThisThread();
    static constexpr auto kBad = Design(kBadPicture);
    static constexpr auto kTwice = Design(kTwiceTheSameName);
    for (const forms::FormDesign* design : {&kBad, &kTwice}) {
        EXPECT_THROW(forms::Form form(*design), platform::RuntimeError);
        EXPECT_EQ(WindowsOfThisThread(), before) << "after " << design->controls.back().name;
    }
    // The toolkit is still usable afterwards.
    static constexpr auto kGood = Design(kGoodControls);
    {
        const forms::Form form(kGood);
        EXPECT_GT(WindowsOfThisThread(), before);
    }
    EXPECT_EQ(WindowsOfThisThread(), before);
}

// Work waiting on something only its own interrupt ends (a stream's
// helper thread) still stops on Esc: the window calls the interrupt.
TEST(Form, EscCallsTheInterruptOfWorkThatWaits) {
    static constexpr auto kGood = Design(kGoodControls);
    forms::Form form(kGood);
    std::atomic<bool> waiting{false};
    std::atomic<bool> interrupted{false};
    const HWND window = form.hWnd();
    std::thread user([&] {
        while (!waiting) {
            Sleep(1);
        }
        PostMessageW(window, WM_KEYDOWN, VK_ESCAPE, 1);
    });
    const bool completed = form.RunInBackground([&](forms::WorkControl& control) {
        const forms::InterruptScope interruptible(control, [&] { interrupted = true; });
        waiting = true;
        while (!interrupted) {
            Sleep(1);
        }
    });
    user.join();
    EXPECT_FALSE(completed);
    EXPECT_TRUE(interrupted);
}

// Work blocked in a read that never completes (a pipe nobody writes to)
// still stops on Esc: the read is cancelled.
TEST(Form, EscEndsWorkBlockedInARead) {
    static constexpr auto kGood = Design(kGoodControls);
    forms::Form form(kGood);
    HANDLE readEnd = nullptr;
    HANDLE writeEnd = nullptr;
    ASSERT_TRUE(CreatePipe(&readEnd, &writeEnd, nullptr, 0));
    std::atomic<bool> reading{false};
    DWORD readError = 0;
    const HWND window = form.hWnd();
    std::thread user([&] {
        while (!reading) {
            Sleep(1);
        }
        Sleep(100);  // into the read
        PostMessageW(window, WM_KEYDOWN, VK_ESCAPE, 1);
    });
    const auto start = std::chrono::steady_clock::now();
    const bool completed = form.RunInBackground([&](forms::WorkControl&) {
        char byte = 0;
        DWORD got = 0;
        reading = true;
        if (!ReadFile(readEnd, &byte, 1, &got, nullptr)) {
            readError = GetLastError();
        }
    });
    const double took =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    user.join();
    std::printf("a blocked read ended %.0f ms after the work began (Esc at about 100 ms)\n", took);
    EXPECT_FALSE(completed);
    EXPECT_EQ(readError, static_cast<DWORD>(ERROR_OPERATION_ABORTED));
    CloseHandle(readEnd);
    CloseHandle(writeEnd);
}

// A stop never waits for a call that nothing cancels: the window lets the
// work go and answers again, the work ends later on its own, and what it
// yields then is dropped.
TEST(Form, AStopLetsGoOfWorkThatCannotBeCancelled) {
    static constexpr auto kGood = Design(kGoodControls);
    forms::Form form(kGood);
    struct Shared {
        std::atomic<bool> started{false};
        HANDLE release = CreateEventW(nullptr, TRUE, FALSE, nullptr);
        HANDLE ended = CreateEventW(nullptr, TRUE, FALSE, nullptr);
        ~Shared() {
            CloseHandle(release);
            CloseHandle(ended);
        }
    };
    const auto shared = std::make_shared<Shared>();
    const HWND window = form.hWnd();
    std::thread user([shared, window] {
        while (!shared->started) {
            Sleep(1);
        }
        PostMessageW(window, WM_KEYDOWN, VK_ESCAPE, 1);
    });
    const bool completed = form.RunInBackground([shared](forms::WorkControl&) {
        shared->started = true;
        WaitForSingleObject(shared->release, INFINITE);  // deaf to every cancel
        SetEvent(shared->ended);
        platform::RaiseRuntimeError(53);  // a late failure, never presented
    });
    user.join();
    EXPECT_FALSE(completed);
    EXPECT_EQ(WaitForSingleObject(shared->ended, 0), static_cast<DWORD>(WAIT_TIMEOUT));
    // The window takes new work while the old still runs.
    EXPECT_TRUE(form.RunInBackground([](forms::WorkControl&) {}));
    SetEvent(shared->release);
    EXPECT_EQ(WaitForSingleObject(shared->ended, 10'000), static_cast<DWORD>(WAIT_OBJECT_0));
}

// What the work raises reaches the caller, on the window's thread.
TEST(Form, AnErrorOfTheWorkIsRaisedToTheCaller) {
    static constexpr auto kGood = Design(kGoodControls);
    forms::Form form(kGood);
    try {
        form.RunInBackground([](forms::WorkControl&) { platform::RaiseRuntimeError(53); });
        FAIL() << "nothing raised";
    } catch (const platform::RuntimeError& error) {
        EXPECT_EQ(error.Number(), 53);
    }
    EXPECT_TRUE(form.RunInBackground([](forms::WorkControl&) {}));
}

// A wait the system cannot do, as when the worker's handle is refused.
DWORD WINAPI FailingWait(DWORD, const HANDLE*, DWORD, DWORD, DWORD) {
    SetLastError(ERROR_INVALID_HANDLE);
    return WAIT_FAILED;
}

// A failed wait is no stop of the user's: the work is told to stop and let
// go as after Esc, and the caller gets the system's error, its message
// whole; the next work waits as ever.
TEST(Form, AFailedWaitStopsTheWorkAndRaisesTheSystemsError) {
    static constexpr auto kGood = Design(kGoodControls);
    forms::Form form(kGood);
    const auto sawStop = std::make_shared<std::atomic<bool>>(false);
    const forms::MessageWait previous = forms::SetMessageWait(&FailingWait);
    try {
        form.RunInBackground([sawStop](forms::WorkControl& control) {
            while (!control.StopRequested()) {
                Sleep(1);
            }
            *sawStop = true;
        });
        ADD_FAILURE() << "nothing raised";
    } catch (const platform::RuntimeError& error) {
        EXPECT_EQ(error.Number(), platform::RuntimeNumberForOsError(ERROR_INVALID_HANDLE));
        EXPECT_EQ(error.Description(), platform::SystemMessage(ERROR_INVALID_HANDLE));
    }
    forms::SetMessageWait(previous);
    EXPECT_TRUE(*sawStop);
    EXPECT_TRUE(form.RunInBackground([](forms::WorkControl&) {}));
}

}  // namespace
