#include "cli/ChecksumList.h"

#include <cstdio>

namespace cli {
namespace {

constexpr std::size_t kDigits = 8;
constexpr std::string_view kBlanks = " \t";

bool ParseHex(std::string_view text, std::uint32_t& value) {
    if (text.size() != kDigits) {
        return false;
    }
    value = 0;
    for (const char c : text) {
        const int digit = c >= '0' && c <= '9'   ? c - '0'
                          : c >= 'a' && c <= 'f' ? c - 'a' + 10
                          : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                                 : -1;
        if (digit < 0) {
            return false;
        }
        value = value << 4 | static_cast<std::uint32_t>(digit);
    }
    return true;
}

std::string Hex(std::uint32_t crc) {
    char text[kDigits + 1];
    std::snprintf(text, sizeof text, "%08X", static_cast<unsigned>(crc));
    return text;
}

// On Windows "\" separates folders and is never part of a name, so paths
// are written as Windows tools write them; a name there needs escaping only
// for a line break, which Windows names cannot hold either.
#ifdef _WIN32
constexpr const char* kEscapedCharacters = "\n\r";
#else
constexpr const char* kEscapedCharacters = "\\\n\r";
#endif

bool NeedsEscape(const std::string& name) {
    return name.find_first_of(kEscapedCharacters) != std::string::npos;
}

std::string Escaped(const std::string& name) {
    std::string text;
    for (const char c : name) {
        text += c == '\\' ? "\\\\" : c == '\n' ? "\\n" : c == '\r' ? "\\r" : std::string(1, c);
    }
    return text;
}

// Undoes Escaped; false for an escape it does not know.
bool Unescape(std::string_view text, std::string& name) {
    name.clear();
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\') {
            name += text[i];
            continue;
        }
        if (++i == text.size()) {
            return false;
        }
        switch (text[i]) {
            case '\\':
                name += '\\';
                break;
            case 'n':
                name += '\n';
                break;
            case 'r':
                name += '\r';
                break;
            default:
                return false;
        }
    }
    return true;
}

// A name as the list gives it: unescaped when the line was escaped, else
// with Windows' folder separator made this system's.
// No system's file name holds a NUL: a line with one was not written for
// a file, and its name could not even be shown as read.
bool TakeName(std::string_view text, bool escaped, std::string& name) {
    if (text.empty() || text.find('\0') != std::string_view::npos) {
        return false;
    }
    if (escaped) {
        return Unescape(text, name);
    }
    name = std::string(text);
#ifndef _WIN32
    for (char& c : name) {
        c = c == '\\' ? '/' : c;
    }
#endif
    return true;
}

}  // namespace

LineKind ParseListLine(std::string_view line, ListEntry& entry) {
    if (!line.empty() && line.back() == '\r') {
        line.remove_suffix(1);
    }
    const std::size_t first = line.find_first_not_of(kBlanks);
    if (first == std::string_view::npos || line[first] == ';' || line[first] == '#') {
        return LineKind::Ignored;
    }
    // Blanks before the checksum (or an SFV name, which never begins with
    // one) are layout.
    line.remove_prefix(first);
    const bool escaped = line.front() == '\\';
    if (escaped) {
        line.remove_prefix(1);
    }
    // "CRC  NAME" or "CRC *NAME" (the binary mark of the *sum tools): the
    // name is all after those two characters, as it stands, blanks and all.
    if (line.size() > kDigits + 2 && ParseHex(line.substr(0, kDigits), entry.crc)) {
        const std::string_view mark = line.substr(kDigits, 2);
        if (mark == "  " || mark == " *") {
            return TakeName(line.substr(kDigits + 2), escaped, entry.name) ? LineKind::Entry
                                                                           : LineKind::Unrecognised;
        }
    }
    // "NAME CRC": the CRC is the last word, the name all before the blanks.
    const std::size_t end = line.find_last_not_of(kBlanks) + 1;
    const std::size_t blank = line.find_last_of(kBlanks, end - 1);
    if (blank == std::string_view::npos ||
        !ParseHex(line.substr(blank + 1, end - blank - 1), entry.crc)) {
        return LineKind::Unrecognised;
    }
    const std::size_t nameEnd = line.find_last_not_of(kBlanks, blank);
    if (nameEnd == std::string_view::npos) {
        return LineKind::Unrecognised;
    }
    return TakeName(line.substr(0, nameEnd + 1), escaped, entry.name) ? LineKind::Entry
                                                                      : LineKind::Unrecognised;
}

// An escaped line starts with a backslash; the name's escapes follow. A
// name that opens the line and starts with a backslash itself (a Windows
// path from the root or a network share) is escaped too, or its first
// backslash would read as the escape mark.
std::string SfvLine(const std::string& name, std::uint32_t crc) {
    if (!NeedsEscape(name) && !name.starts_with('\\')) {
        return name + " " + Hex(crc);
    }
    std::string line(1, '\\');
    return line.append(Escaped(name)).append(" ").append(Hex(crc));
}

std::string SumLine(const std::string& name, std::uint32_t crc) {
    std::string line = NeedsEscape(name) ? std::string(1, '\\') : std::string();
    return line.append(Hex(crc)).append("  ").append(NeedsEscape(name) ? Escaped(name) : name);
}

// Whatever the format loses: a name read back as another (blanks at its
// ends, one that reads as a "CRC  NAME" line) or as a comment.
bool SfvCanCarry(const std::string& name) {
    ListEntry entry;
    return ParseListLine(SfvLine(name, 0), entry) == LineKind::Entry && entry.name == name;
}

std::string ShownName(const std::string& name) {
    return NeedsEscape(name) ? std::string(1, '\\').append(Escaped(name)) : name;
}

}  // namespace cli
