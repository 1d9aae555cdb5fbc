#pragma once
// The text side of the file dialogs: filter lists and NUL-terminated
// buffers. Portable; the dialog wrapper uses these on the converted texts.

#include <cstdint>
#include <string>
#include <string_view>

namespace dialogs {

// "All (*.*)| *.*" becomes "All (*.*)", NUL, " *.*", NUL, NUL: every "|" or
// ":" becomes a NUL, everything else is kept, and two NULs end the list.
std::string ToFilterList(std::string_view filter);

// The characters before the first NUL; a text without NUL whole.
std::string TextBeforeNul(std::string_view text);

// Entry `n` (counted from 1) of a filter list: a description, a NUL and its
// pattern. Counting goes round to the first entry after the last one; a
// list without NUL and an index below 1 answer empty text.
std::string PickFilterEntry(std::string_view list, std::int32_t n);

}  // namespace dialogs
