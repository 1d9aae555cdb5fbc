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

    // The texts of its window's edit boxes, in z-order (the tab order).
    std::vector<std::string> BoxTexts();
    // The same of another window of it.
    std::vector<std::string> BoxTexts(HWND window);

    // Its visible top-level window of `className` ("#32770" for a message
    // box; any, where it is null), once it is there (up to ten seconds);
    // null if none comes.
    HWND WindowOfClass(const wchar_t* className);
    // The texts of the static controls of one of its windows.
    std::vector<std::string> StaticTexts(HWND window);

    // Waits for the process to end; answers its exit code, or -1.
    long ExitCode(DWORD timeoutMs);

private:
    // Whether `window` is of the class asked for (any, where none is).
    bool OfWantedClass(HWND window) const;
    static BOOL CALLBACK TakeIfWanted(HWND window, LPARAM self);
    std::vector<std::string> TextsOfClass(HWND window, const wchar_t* className);
    static BOOL CALLBACK CollectText(HWND child, LPARAM self);

    PROCESS_INFORMATION process_{};
    bool started_ = false;
    HWND window_ = nullptr;                 // the first visible top-level window, once found
    const wchar_t* wantedClass_ = nullptr;  // of the search under way
    HWND found_ = nullptr;
    std::vector<std::string> texts_;
};

}  // namespace testing_support
