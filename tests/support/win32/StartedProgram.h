#pragma once
// A program started from a command line, as the shell, a shortcut or a verb
// starts it, and the texts of its window's boxes; ended (if still running)
// and released when the object goes.

#include <windows.h>

#include <string>
#include <vector>

namespace testing_support {

class StartedProgram {
public:
    explicit StartedProgram(std::wstring commandLine);
    ~StartedProgram();
    StartedProgram(const StartedProgram&) = delete;
    StartedProgram& operator=(const StartedProgram&) = delete;

    bool Started() const { return started_; }

    // Its visible top-level window, once it is there (up to ten seconds).
    HWND Window();

    // The texts of its window's edit boxes, in creation order.
    std::vector<std::string> BoxTexts();

    // Waits for the process to end; answers its exit code, or -1.
    long ExitCode(DWORD timeoutMs);

private:
    static BOOL CALLBACK TakeIfOurs(HWND window, LPARAM self);
    static BOOL CALLBACK CollectBox(HWND child, LPARAM self);

    PROCESS_INFORMATION process_{};
    bool started_ = false;
    HWND window_ = nullptr;
    std::vector<std::string> boxes_;
};

}  // namespace testing_support
