#pragma once
// How a check's figures are written, in the window and on the command
// line alike. Portable.

#include <cstdint>
#include <string>

namespace report {

// The size in plain decimal: no separators, no padding.
std::string SizeText(std::int64_t length);

// The CRC's 32-bit pattern in upper-case hexadecimal without leading zeros
// (0 shows as "0", -1 as "FFFFFFFF").
std::string CrcText(std::int32_t crc);

// A version resource's translation value as the eight upper-case hex digits
// that name its string table ("040904B0").
std::string TranslationTableName(std::int32_t translation);

}  // namespace report
