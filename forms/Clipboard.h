#pragma once
// The runtime's clipboard object.

#include <cstdint>
#include <string>

namespace forms::Clipboard {

inline constexpr std::int32_t kText = 1;  // the plain-text format

// Empties the clipboard. Raises error 521 when it cannot be opened.
void Clear();

// Puts `text` on the clipboard in `format` (only plain text is supported;
// any other format raises error 5). The text goes on as Unicode, from which
// the system also offers it in the ANSI and OEM text formats.
void SetText(const std::string& text, std::int32_t format = kText);

// The clipboard's plain text, or empty text when it holds none.
std::string GetText();

}  // namespace forms::Clipboard
