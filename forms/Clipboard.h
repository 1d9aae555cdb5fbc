#pragma once
// The runtime's clipboard object. Changing the clipboard takes an owner
// window: the system makes the window that empties the clipboard its owner,
// and refuses data from a session opened without one.

#include <windows.h>

#include <cstdint>
#include <string>

namespace forms::Clipboard {

inline constexpr std::int32_t kText = 1;  // the plain-text format

// Empties the clipboard, every format, and makes `owner` its owner. Raises
// CantOpenClipboard (521) when it cannot be opened.
void Clear(HWND owner);

// Puts `text` on the clipboard in `format` (only plain text is supported;
// any other format raises InvalidArgument (5)), beside what it holds: call Clear first
// to replace everything. The text goes on as Unicode, from which the system
// also offers it in the ANSI and OEM text formats.
void SetText(HWND owner, const std::string& text, std::int32_t format = kText);

// The clipboard's plain text, or empty text when it holds none.
std::string GetText();

}  // namespace forms::Clipboard
