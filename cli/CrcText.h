#pragma once
// A CRC-32 as listings write it: eight hexadecimal digits, or the base64 of
// its four bytes in big-endian order, as cloud object stores publish a
// file's CRC-32 ("123456789" is CBF43926, or y/Q5Jg==).

#include <cstdint>
#include <string>
#include <string_view>

namespace cli {

enum class CrcForm { Hex, Base64 };

inline constexpr std::size_t kCrcTextLength = 8;  // in either form

// "CBF43926" or "y/Q5Jg==".
std::string CrcText(std::uint32_t crc, CrcForm form);

// Reads either form (hex digits in either case; base64 in its one
// canonical spelling); false for anything else.
bool ParseCrc(std::string_view text, std::uint32_t& crc);

// Reads the hex form alone (digits in either case); false for anything else.
bool ParseHexCrc(std::string_view text, std::uint32_t& crc);

}  // namespace cli
