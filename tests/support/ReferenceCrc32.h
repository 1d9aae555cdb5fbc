#pragma once
// An independent CRC-32 for checking the engine: bit by bit, straight from
// the polynomial, with no table. Slow; for test data only.

#include <cstdint>
#include <span>

namespace testing_support {

// The working register after `bytes`, starting from `crc` (not inverted).
std::uint32_t ReferenceUpdate(std::uint32_t crc, std::span<const std::uint8_t> bytes);

// The CRC-32 of `bytes` (preset, update, invert), as its 32 bits.
std::uint32_t ReferenceCrc32(std::span<const std::uint8_t> bytes);

// The working register after `count` zero bytes, in logarithmic time
// (squaring the one-zero-bit operator over GF(2)).
std::uint32_t ReferenceUpdateZeros(std::uint32_t crc, std::uint64_t count);

}  // namespace testing_support
