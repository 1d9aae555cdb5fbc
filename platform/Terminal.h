#pragma once
// Whether a stream is a terminal a person watches: where a program may
// rewrite a line in place. On Windows a console, not merely a character
// device (NUL is one too).

#include <cstdio>

namespace platform {

bool IsTerminal(std::FILE* stream);

}  // namespace platform
