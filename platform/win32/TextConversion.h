#pragma once
// Conversions between the program's UTF-8 text and the encodings that
// Windows entry points take. Used only at the platform boundary.

#include <string>
#include <string_view>

namespace platform {

// Malformed UTF-8 becomes U+FFFD, as Windows converts it.
std::wstring ToUtf16(std::string_view text);
std::string FromUtf16(std::wstring_view text);

// The system's ANSI code page, for the `A` entry points. Under the
// program's manifest that code page is UTF-8 and every text round-trips;
// elsewhere characters outside the code page become its default character.
std::string ToAnsi(std::string_view text);
std::string FromAnsi(std::string_view text);

}  // namespace platform
