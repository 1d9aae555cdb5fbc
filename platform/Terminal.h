#pragma once
// Whether a stream is a terminal a person watches: where a program may
// rewrite a line in place. On Windows a console, not merely a character
// device (NUL is one too).

#include <cstddef>
#include <cstdio>
#include <optional>

namespace platform {

bool IsTerminal(std::FILE* stream);

// How many columns a line on the terminal `stream` may fill before it
// wraps (on Windows the console's buffer width); nothing when it is no
// terminal or will not say. Asked again at each use, it follows a resize.
std::optional<std::size_t> TerminalColumns(std::FILE* stream);

// From now until called with 0 blanks, an interrupt (Ctrl-C: SIGINT and
// SIGTERM on POSIX, the console's control events on Windows) first writes
// a carriage return, `blanks` blanks and a carriage return to `stream`,
// taking a line drawn in place off the screen, and then ends the program
// as the interrupt would have (with the signal's own status). An interrupt
// the process was started to ignore stays ignored.
void ClearLineOnInterrupt(std::FILE* stream, std::size_t blanks);

}  // namespace platform
