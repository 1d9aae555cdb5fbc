#include "tests/support/win32/StartedProgram.h"

#include "platform/win32/TextConversion.h"

namespace testing_support {

StartedProgram::StartedProgram(std::wstring commandLine) {
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    // CreateProcessW may write into the command line, so it gets a copy.
    started_ = CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                              nullptr, &startup, &process_) != 0;
}

StartedProgram::~StartedProgram() {
    if (started_) {
        if (WaitForSingleObject(process_.hProcess, 0) == WAIT_TIMEOUT) {
            TerminateProcess(process_.hProcess, 99);
        }
        CloseHandle(process_.hThread);
        CloseHandle(process_.hProcess);
    }
}

HWND StartedProgram::Window() {
    for (int attempt = 0; started_ && attempt < 1000 && window_ == nullptr; ++attempt) {
        EnumWindows(&StartedProgram::TakeIfOurs, reinterpret_cast<LPARAM>(this));
        if (window_ == nullptr) {
            Sleep(10);
        }
    }
    return window_;
}

std::vector<std::string> StartedProgram::BoxTexts() {
    return BoxTexts(Window());
}

std::vector<std::string> StartedProgram::BoxTexts(HWND window) {
    boxes_.clear();
    if (window != nullptr) {
        EnumChildWindows(window, &StartedProgram::CollectBox, reinterpret_cast<LPARAM>(this));
    }
    return boxes_;
}

HWND StartedProgram::WindowOfClass(const wchar_t* className) {
    wantedClass_ = className;
    ofClass_ = nullptr;
    for (int attempt = 0; started_ && attempt < 1000 && ofClass_ == nullptr; ++attempt) {
        EnumWindows(&StartedProgram::TakeOfClass, reinterpret_cast<LPARAM>(this));
        if (ofClass_ == nullptr) {
            Sleep(10);
        }
    }
    return ofClass_;
}

std::vector<std::string> StartedProgram::StaticTexts(HWND window) {
    boxes_.clear();
    if (window != nullptr) {
        EnumChildWindows(window, &StartedProgram::CollectStatic, reinterpret_cast<LPARAM>(this));
    }
    return boxes_;
}

BOOL CALLBACK StartedProgram::TakeOfClass(HWND window, LPARAM self) {
    auto* program = reinterpret_cast<StartedProgram*>(self);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    wchar_t className[64] = {};
    GetClassNameW(window, className, 64);
    if (owner == program->process_.dwProcessId && IsWindowVisible(window) &&
        lstrcmpiW(className, program->wantedClass_) == 0) {
        program->ofClass_ = window;
        return FALSE;
    }
    return TRUE;
}

BOOL CALLBACK StartedProgram::CollectStatic(HWND child, LPARAM self) {
    CollectTextOfClass(child, reinterpret_cast<StartedProgram*>(self), L"Static");
    return TRUE;
}

long StartedProgram::ExitCode(DWORD timeoutMs) {
    DWORD code = 0;
    if (!started_ || WaitForSingleObject(process_.hProcess, timeoutMs) != WAIT_OBJECT_0 ||
        !GetExitCodeProcess(process_.hProcess, &code)) {
        return -1;
    }
    return static_cast<long>(code);
}

BOOL CALLBACK StartedProgram::TakeIfOurs(HWND window, LPARAM self) {
    auto* program = reinterpret_cast<StartedProgram*>(self);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    if (owner == program->process_.dwProcessId && IsWindowVisible(window)) {
        program->window_ = window;
        return FALSE;
    }
    return TRUE;
}

BOOL CALLBACK StartedProgram::CollectBox(HWND child, LPARAM self) {
    CollectTextOfClass(child, reinterpret_cast<StartedProgram*>(self), L"Edit");
    return TRUE;
}

// Another process's control answers WM_GETTEXT through its own thread; a
// hung one is given up on rather than waited for.
void StartedProgram::CollectTextOfClass(HWND child, StartedProgram* program,
                                        const wchar_t* wantedClass) {
    wchar_t className[16] = {};
    GetClassNameW(child, className, 16);
    if (lstrcmpiW(className, wantedClass) == 0) {
        wchar_t text[1024] = {};
        DWORD_PTR copied = 0;
        SendMessageTimeoutW(child, WM_GETTEXT, 1024, reinterpret_cast<LPARAM>(text),
                            SMTO_ABORTIFHUNG, 1000, &copied);
        program->boxes_.push_back(platform::FromUtf16(text));
    }
}

}  // namespace testing_support
