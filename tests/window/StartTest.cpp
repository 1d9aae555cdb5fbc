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
#include "tests/window/BuiltProgram.h"

namespace {

using namespace testing_support;
using Clock = std::chrono::steady_clock;

// The window program, started on `file`; ended (if still running) and
// released when the object goes.
class StartedProgram {
public:
    explicit StartedProgram(const std::string& file) {
        std::wstring commandLine = L"\"" + platform::ToUtf16(BuiltProgram(WINDOW_PROGRAM)) +
                                   L"\" \"" + platform::ToUtf16(file) + L"\"";
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        started_ = CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                                  nullptr, &startup, &process_) != 0;
    }
    ~StartedProgram() {
        if (started_) {
            if (WaitForSingleObject(process_.hProcess, 0) == WAIT_TIMEOUT) {
                TerminateProcess(process_.hProcess, 99);
            }
            CloseHandle(process_.hThread);
            CloseHandle(process_.hProcess);
        }
    }

    bool Started() const { return started_; }

    // Its window, once it is there (up to ten seconds).
    HWND Window() {
        for (int attempt = 0; attempt < 1000 && window_ == nullptr; ++attempt) {
            EnumWindows(&StartedProgram::TakeIfOurs, reinterpret_cast<LPARAM>(this));
            if (window_ == nullptr) {
                Sleep(10);
            }
        }
        return window_;
    }

    // The texts of its edit boxes, in creation order.
    std::vector<std::string> BoxTexts() {
        boxes_.clear();
        EnumChildWindows(Window(), &StartedProgram::CollectBox, reinterpret_cast<LPARAM>(this));
        return boxes_;
    }

    // Waits for the process to end; answers its exit code, or -1.
    long ExitCode(DWORD timeoutMs) {
        DWORD code = 0;
        if (WaitForSingleObject(process_.hProcess, timeoutMs) != WAIT_OBJECT_0 ||
            !GetExitCodeProcess(process_.hProcess, &code)) {
            return -1;
        }
        return static_cast<long>(code);
    }

private:
    static BOOL CALLBACK TakeIfOurs(HWND window, LPARAM self) {
        auto* program = reinterpret_cast<StartedProgram*>(self);
        DWORD owner = 0;
        GetWindowThreadProcessId(window, &owner);
        if (owner == program->process_.dwProcessId && IsWindowVisible(window)) {
            program->window_ = window;
            return FALSE;
        }
        return TRUE;
    }
    static BOOL CALLBACK CollectBox(HWND child, LPARAM self) {
        wchar_t className[16] = {};
        GetClassNameW(child, className, 16);
        if (lstrcmpiW(className, L"Edit") == 0) {
            wchar_t text[1024] = {};
            DWORD_PTR copied = 0;
            SendMessageTimeoutW(child, WM_GETTEXT, 1024, reinterpret_cast<LPARAM>(text),
                                SMTO_ABORTIFHUNG, 1000, &copied);
            reinterpret_cast<StartedProgram*>(self)->boxes_.push_back(platform::FromUtf16(text));
        }
        return TRUE;
    }

    PROCESS_INFORMATION process_{};
    bool started_ = false;
    HWND window_ = nullptr;
    std::vector<std::string> boxes_;
};

TEST(Start, AFileOnTheCommandLineIsCheckedAtOnce) {
    const TempDir dir;
    const std::string file = dir.Write("Prüfsumme € (1).txt", BytesOf("123456789"));
    StartedProgram program(file);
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
    const std::string file = dir.Write("endless.bin", {});
    std::filesystem::resize_file(platform::PathFromUtf8(file), std::uint64_t{64} << 30);
    StartedProgram program(file);
    ASSERT_TRUE(program.Started());
    const HWND window = program.Window();
    ASSERT_NE(window, nullptr);
    bool checking = false;
    for (int attempt = 0; attempt < 1000 && !checking; ++attempt) {
        wchar_t caption[64] = {};
        DWORD_PTR copied = 0;
        SendMessageTimeoutW(window, WM_GETTEXT, 64, reinterpret_cast<LPARAM>(caption),
                            SMTO_ABORTIFHUNG, 1000, &copied);
        checking = std::wstring(caption).find(L'%') != std::wstring::npos;
        Sleep(10);
    }
    ASSERT_TRUE(checking);
    const auto closed = Clock::now();
    PostMessageW(window, WM_CLOSE, 0, 0);
    EXPECT_EQ(program.ExitCode(10'000), 0);
    std::printf("closed during a check, the process ended %.0f ms later\n",
                std::chrono::duration<double, std::milli>(Clock::now() - closed).count());
}

}  // namespace
