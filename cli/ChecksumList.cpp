#include "cli/ChecksumList.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <string>
#include <utility>

#include "cli/CrcText.h"

namespace cli {
namespace {

constexpr std::size_t kDigits = kCrcTextLength;
constexpr std::string_view kBlanks = " \t";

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

// "ALGORITHM (NAME) = CRC", the tagged form of the BSD tools and GNU's
// --tag: the name runs to the last ") = ", as GNU reads it, and the CRC is
// one word. Answers nothing for a line of another shape; a line of this
// shape for another algorithm is no checksum line of ours.
std::optional<LineKind> ReadTag(std::string_view line, bool escaped, ListEntry& entry) {
    const std::size_t open = line.find(" (");
    const std::size_t close = line.rfind(") = ");
    if (open == 0 || open == std::string_view::npos || close == std::string_view::npos ||
        close < open + 2) {
        return std::nullopt;
    }
    const std::string_view algorithm = line.substr(0, open);
    const std::string_view crc = line.substr(close + 4);
    const auto isWordCharacter = [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '-';
    };
    if (!std::all_of(algorithm.begin(), algorithm.end(), isWordCharacter) || crc.empty() ||
        crc.find_first_of(kBlanks) != std::string_view::npos) {
        return std::nullopt;
    }
    std::string word(algorithm);
    std::transform(word.begin(), word.end(), word.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    const bool ours = word == kTagAlgorithm && ParseCrc(crc, entry.crc) &&
                      TakeName(line.substr(open + 2, close - open - 2), escaped, entry.name);
    return ours ? LineKind::Entry : LineKind::Unrecognised;
}

// "START+LENGTH/SIZE  CRC  NAME": answers nothing for a line that does
// not begin with a range field.
std::optional<LineKind> ReadPart(std::string_view line, bool escaped, ListEntry& entry) {
    const std::size_t fieldEnd = line.find("  ");
    PartSum part;
    if (line.empty() || line.front() < '0' || line.front() > '9' ||
        fieldEnd == std::string_view::npos || !ParsePartField(line.substr(0, fieldEnd), part)) {
        return std::nullopt;
    }
    const std::string_view rest = line.substr(fieldEnd + 2);
    if (rest.size() <= kDigits + 2 || rest.substr(kDigits, 2) != "  " ||
        !ParseCrc(rest.substr(0, kDigits), part.sum.crc) ||
        !TakeName(rest.substr(kDigits + 2), escaped, entry.name)) {
        return LineKind::Unrecognised;
    }
    entry.crc = part.sum.crc;
    entry.part = part;
    return LineKind::Entry;
}

// "NAME CRC": the CRC is the last word, the name all before the blanks.
bool ReadSfv(std::string_view line, bool escaped, ListEntry& entry) {
    const std::size_t end = line.find_last_not_of(kBlanks) + 1;
    const std::size_t blank = line.find_last_of(kBlanks, end - 1);
    if (blank == std::string_view::npos ||
        !ParseCrc(line.substr(blank + 1, end - blank - 1), entry.crc)) {
        return false;
    }
    const std::size_t nameEnd = line.find_last_not_of(kBlanks, blank);
    return nameEnd != std::string_view::npos &&
           TakeName(line.substr(0, nameEnd + 1), escaped, entry.name);
}

}  // namespace

LineKind ParseListLine(std::string_view line, ListEntry& entry, ListStyle* style) {
    entry.part.reset();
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
    if (const auto part = ReadPart(line, escaped, entry)) {
        return *part;
    }
    if (const auto tagged = ReadTag(line, escaped, entry)) {
        return *tagged;
    }
    const bool reversed = style != nullptr && *style == ListStyle::Reversed;
    const bool startsWithCrc =
        line.size() > kDigits + 1 && ParseCrc(line.substr(0, kDigits), entry.crc);
    // "CRC  NAME" or "CRC *NAME" (the binary mark of the *sum tools): the
    // name is all after those two characters, as it stands, blanks and all.
    if (!reversed && startsWithCrc && line.size() > kDigits + 2) {
        const std::string_view mark = line.substr(kDigits, 2);
        if (mark == "  " || mark == " *") {
            if (style != nullptr) {
                *style = ListStyle::Standard;
            }
            return TakeName(line.substr(kDigits + 2), escaped, entry.name) ? LineKind::Entry
                                                                           : LineKind::Unrecognised;
        }
    }
    if (ReadSfv(line, escaped, entry)) {
        return LineKind::Entry;
    }
    // "CRC NAME", one blank: only in a list whose first such line is of
    // this form, so that a name with a leading blank is read one way only.
    const bool mayBeReversed =
        style != nullptr && *style != ListStyle::Standard && startsWithCrc && line[kDigits] == ' ';
    if (mayBeReversed && (reversed || line[kDigits + 1] != ' ')) {
        ParseCrc(line.substr(0, kDigits), entry.crc);  // ReadSfv may have set another
        *style = ListStyle::Reversed;
        return TakeName(line.substr(kDigits + 1), escaped, entry.name) ? LineKind::Entry
                                                                       : LineKind::Unrecognised;
    }
    return LineKind::Unrecognised;
}

// An escaped line starts with a backslash; the name's escapes follow. A
// name that opens the line and starts with a backslash itself (a Windows
// path from the root or a network share) is escaped too, or its first
// backslash would read as the escape mark. Lines ended by NUL carry names
// as they are.
std::string SfvLine(const std::string& name, std::uint32_t crc, LineStyle style) {
    const std::string text = CrcText(crc, style.crc);
    if (!style.escapeNames || (!NeedsEscape(name) && !name.starts_with('\\'))) {
        return name + " " + text;
    }
    std::string line(1, '\\');
    return line.append(Escaped(name)).append(" ").append(text);
}

namespace {

// A line's leading backslash, where its name needs escaping, and the name
// as the line carries it.
std::pair<std::string, std::string> NameInLine(const std::string& name, LineStyle style) {
    if (style.escapeNames && NeedsEscape(name)) {
        return {"\\", Escaped(name)};
    }
    return {"", name};
}

}  // namespace

std::string SumLine(const std::string& name, std::uint32_t crc, LineStyle style) {
    auto [line, shown] = NameInLine(name, style);
    return line.append(CrcText(crc, style.crc)).append("  ").append(shown);
}

std::string TagLine(const std::string& name, std::uint32_t crc, LineStyle style) {
    auto [line, shown] = NameInLine(name, style);
    return line.append(kTagAlgorithm)
        .append(" (")
        .append(shown)
        .append(") = ")
        .append(CrcText(crc, style.crc));
}

std::string PartLine(const std::string& name, const PartSum& part, LineStyle style) {
    auto [line, shown] = NameInLine(name, style);
    return line.append(PartField(part))
        .append("  ")
        .append(CrcText(part.sum.crc, style.crc))
        .append("  ")
        .append(shown);
}

// Whatever the format loses: a name read back as another (blanks at its
// ends, one that reads as a "CRC  NAME" line) or as a comment.
bool SfvCanCarry(const std::string& name) {
    ListEntry entry;
    return ParseListLine(SfvLine(name, 0, {}), entry) == LineKind::Entry && entry.name == name;
}

std::string ShownName(const std::string& name) {
    return NeedsEscape(name) ? std::string(1, '\\').append(Escaped(name)) : name;
}

}  // namespace cli
