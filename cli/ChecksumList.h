#pragma once
// The lines of a checksum list: SFV ("NAME CRC") and the *sum tools'
// ("CRC  NAME"), told apart line by line, and the lines this program
// writes. Names holding a backslash (not on Windows, where it separates
// folders), a line feed or a carriage return are written escaped as the
// *sum tools escape them (the line starts with "\", and those characters
// become "\\", "\n" and "\r"), so that every listing this program writes
// reads back.

#include <cstdint>
#include <string>
#include <string_view>

namespace cli {

struct ListEntry {
    std::string name;
    std::uint32_t crc = 0;
};

enum class LineKind { Entry, Ignored, Unrecognised };

// Blank lines and lines whose first non-blank is ";" or "#" are Ignored; a
// trailing CR is dropped; blanks before the checksum are layout. In
// "CRC  NAME" the separator is exactly two characters (two blanks, or a
// blank and "*", as the *sum tools read it), so blanks at a name's ends
// stay part of it; in "NAME CRC" runs of blanks and tabs separate. The CRC
// takes upper- or lower-case digits. In a name that is not escaped, "\" is
// a folder separator, as in lists written on Windows.
LineKind ParseListLine(std::string_view line, ListEntry& entry);

// "NAME CRC" and "CRC  NAME", eight upper-case digits, escaped as above.
// ShownName is a name as verdict lines show it ("NAME: OK"), escaped alike.
std::string SfvLine(const std::string& name, std::uint32_t crc);
std::string SumLine(const std::string& name, std::uint32_t crc);
std::string ShownName(const std::string& name);

// Whether "NAME CRC" reads back as `name`: not for a name that begins with
// ";" or "#", begins or ends with a blank, or reads as a "CRC  NAME" line.
bool SfvCanCarry(const std::string& name);

}  // namespace cli
