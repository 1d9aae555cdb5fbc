#pragma once
// The lines of a checksum list: SFV ("NAME CRC") and the *sum tools'
// ("CRC  NAME"), told apart line by line.

#include <cstdint>
#include <string>
#include <string_view>

namespace cli {

struct ListEntry {
    std::string name;
    std::uint32_t crc = 0;
};

enum class LineKind { Entry, Ignored, Unrecognised };

// Blank lines and ";" comments are Ignored; a trailing CR is dropped.
LineKind ParseListLine(std::string_view line, ListEntry& entry);

// "NAME CRC" and "CRC  NAME", eight upper-case digits.
std::string SfvLine(const std::string& name, std::uint32_t crc);
std::string SumLine(const std::string& name, std::uint32_t crc);

}  // namespace cli
