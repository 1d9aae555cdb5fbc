#pragma once
// The lines of a checksum list: SFV ("NAME CRC"), the *sum tools'
// ("CRC  NAME", and the reversed "CRC NAME" of BSD's tools) and the tagged
// form ("CRC32 (NAME) = CRC"), told apart line by line, and the lines this
// program writes. A CRC is read in hex or base64 wherever it stands. Names holding a backslash (not
// on Windows, where it separates folders), a line feed or a carriage return are written escaped as
// the *sum tools escape them (the line starts with "\", and those characters become "\\", "\n" and
// "\r"), so that every listing this program writes reads back.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "cli/CrcText.h"
#include "cli/Parts.h"

namespace cli {

struct ListEntry {
    std::string name;
    std::uint32_t crc = 0;
    std::optional<PartSum> part;  // for a part line: the part's range and the file's size
};

enum class LineKind { Entry, Ignored, Unrecognised };

// The algorithm word of tagged lines.
inline constexpr const char* kTagAlgorithm = "CRC32";

// How a list writes "CRC NAME" lines, decided by its first one: one blank
// after the CRC (the reversed form) or two (the *sum tools').
enum class ListStyle { Undecided, Standard, Reversed };

// How this program writes its lines: the CRC's form, and whether names are
// escaped (not where lines end with NUL, which no name holds).
struct LineStyle {
    CrcForm crc = CrcForm::Hex;
    bool escapeNames = true;
};

// Blank lines and lines whose first non-blank is ";" or "#" are Ignored; a
// trailing CR is dropped; blanks before the checksum are layout. In
// "CRC  NAME" the separator is exactly two characters (two blanks, or a
// blank and "*", as the *sum tools read it), so blanks at a name's ends
// stay part of it; in "NAME CRC" runs of blanks and tabs separate. The CRC
// takes upper- or lower-case digits, or base64. A part line is "CRC  NAME"
// after its range field. A tagged line reads its
// name up to the last ") = " and is no checksum line of ours for another
// algorithm. The reversed form is read only with a `style` to keep the
// list's choice in (SFV keeps precedence over it); a line without one is
// read as the *sum tools' form. In a name that is not escaped, "\" is a
// folder separator, as in lists written on Windows.
LineKind ParseListLine(std::string_view line, ListEntry& entry, ListStyle* style = nullptr);

// "NAME CRC", "CRC  NAME" and "CRC32 (NAME) = CRC", the CRC in eight
// upper-case digits or base64, names escaped as above. ShownName is a name
// as verdict lines show it ("NAME: OK"), escaped alike.
std::string SfvLine(const std::string& name, std::uint32_t crc, LineStyle style = {});
std::string SumLine(const std::string& name, std::uint32_t crc, LineStyle style = {});
std::string TagLine(const std::string& name, std::uint32_t crc, LineStyle style = {});
// "START+LENGTH/SIZE  CRC  NAME", the part's CRC and name as in "CRC  NAME".
std::string PartLine(const std::string& name, const PartSum& part, LineStyle style = {});
std::string ShownName(const std::string& name);

// Whether "NAME CRC" reads back as `name`: not for a name that begins with
// ";" or "#", begins or ends with a blank, or reads as a "CRC  NAME" line.
bool SfvCanCarry(const std::string& name);

}  // namespace cli
