#pragma once
// Conversions between the program's UTF-8 text and the encodings that
// Windows entry points take. Used only at the platform boundary.

#include <string>
#include <string_view>

#include "platform/AnsiText.h"

namespace platform {

// Malformed UTF-8 becomes U+FFFD, as Windows converts it.
std::wstring ToUtf16(std::string_view text);
std::string FromUtf16(std::wstring_view text);

}  // namespace platform
