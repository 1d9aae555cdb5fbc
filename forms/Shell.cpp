#include "forms/Shell.h"

#include <windows.h>

#include <algorithm>
#include <array>

#include "platform/OsError.h"
#include "platform/RuntimeError.h"
#include "platform/win32/TextConversion.h"

namespace forms {
namespace {

// The shell function's styles as ShowWindow commands.
constexpr std::array<WORD, 7> kShowCommands{
    SW_HIDE,           SW_SHOWNORMAL,     SW_SHOWMINIMIZED,   SW_SHOWMAXIMIZED,
    SW_SHOWNOACTIVATE, SW_SHOWNOACTIVATE, SW_SHOWMINNOACTIVE,
};

std::uint32_t StartProcess(const std::string& commandLine, std::int32_t windowStyle) {
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = kShowCommands[static_cast<std::size_t>(windowStyle)];
    PROCESS_INFORMATION process{};
    std::wstring mutableLine = platform::ToUtf16(commandLine);  // CreateProcessW may write to it
    if (!CreateProcessW(nullptr, mutableLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &process)) {
        platform::RaiseLastOsError();
    }
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return process.dwProcessId;
}

ShellLauncher& ActiveLauncher() {
    static ShellLauncher launcher = &StartProcess;
    return launcher;
}

}  // namespace

std::uint32_t Shell(const std::string& commandLine, std::int32_t windowStyle) {
    if (windowStyle < 0 || windowStyle >= static_cast<std::int32_t>(kShowCommands.size()) ||
        windowStyle == 5) {
        platform::RaiseRuntimeError(platform::errors::InvalidArgument);
    }
    return ActiveLauncher()(commandLine, windowStyle);
}

ShellLauncher SetShellLauncher(ShellLauncher launcher) {
    const ShellLauncher previous = ActiveLauncher();
    ActiveLauncher() = launcher;
    return previous;
}

}  // namespace forms
