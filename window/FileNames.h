#pragma once
// Names as Windows users hand them over. Explorer's "Copy as path" puts a
// name in double quotes, and a verb's or a shortcut's "%1" quotes what it
// is given, a drive's "C:\" too, whose closing quote the command line's
// rules then read as an escaped one ("C:\" arrives as C:"). No file name
// holds a double quote, so a check never hands one on: what is left after
// the cleaning here is refused as a bad file name.

#include <string>

// A name typed or pasted into the box: one pair of double quotes around it
// taken off.
std::string NameFromBox(const std::string& text);

// An argument from the command line: a closing quote that the command
// line's rules kept as a character (what "C:\" and "C:\folder\" become) is
// the backslash before it; then as from the box.
std::string NameFromCommandLine(const std::string& argument);
