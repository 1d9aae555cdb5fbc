#pragma once
// Text for the ANSI entry points of the system. On Windows that is the
// system's ANSI code page (UTF-8 under the program's manifest, where every
// text round-trips); elsewhere the system's text is UTF-8 already.

#include <string>
#include <string_view>

namespace platform {

std::string ToAnsi(std::string_view text);
std::string FromAnsi(std::string_view text);

}  // namespace platform
