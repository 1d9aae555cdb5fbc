#include "cli/ChecksumList.h"

#include <cstdio>

namespace cli {
namespace {

constexpr std::size_t kDigits = 8;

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

}  // namespace

LineKind ParseListLine(std::string_view line, ListEntry& entry) {
    if (!line.empty() && line.back() == '\r') {
        line.remove_suffix(1);
    }
    const std::size_t first = line.find_first_not_of(" \t");
    if (first == std::string_view::npos || line[first] == ';') {
        return LineKind::Ignored;
    }
    // "CRC  NAME" (or "CRC *NAME", the binary mark of the *sum tools).
    if (line.size() > kDigits + 2 && ParseHex(line.substr(0, kDigits), entry.crc) &&
        line[kDigits] == ' ' && (line[kDigits + 1] == ' ' || line[kDigits + 1] == '*')) {
        entry.name = std::string(line.substr(kDigits + 2));
        return LineKind::Entry;
    }
    // "NAME CRC": the name is everything before the last blank.
    const std::size_t blank = line.find_last_of(' ');
    if (blank != std::string_view::npos && blank > 0 &&
        ParseHex(line.substr(blank + 1), entry.crc)) {
        entry.name = std::string(line.substr(0, blank));
        return LineKind::Entry;
    }
    return LineKind::Unrecognised;
}

std::string SfvLine(const std::string& name, std::uint32_t crc) {
    return name + " " + Hex(crc);
}
std::string SumLine(const std::string& name, std::uint32_t crc) {
    return Hex(crc) + "  " + name;
}

}  // namespace cli
