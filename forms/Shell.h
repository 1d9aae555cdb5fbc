#pragma once
// The runtime's shell function: starts a program from a command line.

#include <cstdint>
#include <string>

namespace forms {

// Window styles of the shell function.
namespace shell {
inline constexpr std::int32_t kHide = 0;
inline constexpr std::int32_t kNormalFocus = 1;
inline constexpr std::int32_t kMinimizedFocus = 2;
inline constexpr std::int32_t kMaximizedFocus = 3;
inline constexpr std::int32_t kNormalNoFocus = 4;
inline constexpr std::int32_t kMinimizedNoFocus = 6;
}  // namespace shell

// Starts `commandLine` with `windowStyle` and answers the task identifier
// (the process id) at once, without waiting. A program that cannot be
// started raises the mapped system error (53 when it is not found).
std::uint32_t Shell(const std::string& commandLine, std::int32_t windowStyle);

// What Shell starts programs with. Tests replace it, so that nothing is
// really started; answers the launcher that was active before.
using ShellLauncher = std::uint32_t (*)(const std::string& commandLine, std::int32_t windowStyle);
ShellLauncher SetShellLauncher(ShellLauncher launcher);

}  // namespace forms
