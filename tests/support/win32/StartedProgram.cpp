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
    if (window_ == nullptr) {
        window_ = WindowOfClass(nullptr);
    }
    return window_;
}

std::vector<std::string> StartedProgram::BoxTexts() {
    return BoxTexts(Window());
}

std::vector<std::string> StartedProgram::BoxTexts(HWND window) {
    return TextsOfClass(window, L"Edit");
}

std::vector<std::string> StartedProgram::StaticTexts(HWND window) {
    return TextsOfClass(window, L"Static");
}

HWND StartedProgram::WindowOfClass(const wchar_t* className) {
    wantedClass_ = className;
    found_ = nullptr;
    for (int attempt = 0; started_ && attempt < 1000 && found_ == nullptr; ++attempt) {
        EnumWindows(&StartedProgram::TakeIfWanted, reinterpret_cast<LPARAM>(this));
        if (found_ == nullptr) {
            Sleep(10);
        }
    }
    return found_;
}

long StartedProgram::ExitCode(DWORD timeoutMs) {
    DWORD code = 0;
    if (!started_ || WaitForSingleObject(process_.hProcess, timeoutMs) != WAIT_OBJECT_0 ||
        !GetExitCodeProcess(process_.hProcess, &code)) {
        return -1;
    }
    return static_cast<long>(code);
}

bool StartedProgram::OfWantedClass(HWND window) const {
    if (wantedClass_ == nullptr) {
        return true;
    }
    wchar_t className[64] = {};
    GetClassNameW(window, className, 64);
    return lstrcmpiW(className, wantedClass_) == 0;
}

BOOL CALLBACK StartedProgram::TakeIfWanted(HWND window, LPARAM self) {
    auto* program = reinterpret_cast<StartedProgram*>(self);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    if (owner == program->process_.dwProcessId && IsWindowVisible(window) &&
        program->OfWantedClass(window)) {
        program->found_ = window;
        return FALSE;
    }
    return TRUE;
}

std::vector<std::string> StartedProgram::TextsOfClass(HWND window, const wchar_t* className) {
    wantedClass_ = className;
    texts_.clear();
    if (window != nullptr) {
        EnumChildWindows(window, &StartedProgram::CollectText, reinterpret_cast<LPARAM>(this));
    }
    return texts_;
}

// Another process's control answers WM_GETTEXT through its own thread; a
// hung one is given up on rather than waited for.
BOOL CALLBACK StartedProgram::CollectText(HWND child, LPARAM self) {
    auto* program = reinterpret_cast<StartedProgram*>(self);
    if (program->OfWantedClass(child)) {
        wchar_t text[1024] = {};
        DWORD_PTR copied = 0;
        SendMessageTimeoutW(child, WM_GETTEXT, 1024, reinterpret_cast<LPARAM>(text),
                            SMTO_ABORTIFHUNG, 1000, &copied);
        program->texts_.push_back(platform::FromUtf16(text));
    }
    return TRUE;
}

}  // namespace testing_support
