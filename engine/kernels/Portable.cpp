// The portable kernels: the per-byte definition and slice-by-16.

#include <bit>
#include <cstring>

#include "engine/kernels/Kernels.h"

namespace crc_kernels {
namespace {

constexpr std::uint32_t kPolynomial = 0xEDB88320u;

std::uint32_t Load32(const std::uint8_t* p) {
    std::uint32_t value;
    std::memcpy(&value, p, sizeof value);
    if constexpr (std::endian::native == std::endian::big) {
        value = __builtin_bswap32(value);
    }
    return value;
}

}  // namespace

void BuildSliceTables(SliceTables& tables) {
    for (std::uint32_t i = 0; i < 256; ++i) {
        std::uint32_t v = i;
        for (int bit = 0; bit < 8; ++bit) {
            v = (v & 1u) ? (v >> 1) ^ kPolynomial : v >> 1;
        }
        tables[0][i] = v;
    }
    for (std::size_t k = 1; k < tables.size(); ++k) {
        for (std::size_t i = 0; i < 256; ++i) {
            const std::uint32_t previous = tables[k - 1][i];
            tables[k][i] = (previous >> 8) ^ tables[0][previous & 0xFFu];
        }
    }
}

std::uint32_t UpdateBytewise(std::uint32_t crc, std::span<const std::uint8_t> bytes,
                             const SliceTables& tables) {
    for (const std::uint8_t byte : bytes) {
        crc = (crc >> 8) ^ tables[0][(crc & 0xFFu) ^ byte];
    }
    return crc;
}

std::uint32_t UpdateSlice16(std::uint32_t crc, std::span<const std::uint8_t> bytes,
                            const SliceTables& t) {
    const std::uint8_t* p = bytes.data();
    std::size_t length = bytes.size();
    for (; length >= 16; p += 16, length -= 16) {
        const std::uint32_t a = crc ^ Load32(p);
        const std::uint32_t b = Load32(p + 4);
        const std::uint32_t c = Load32(p + 8);
        const std::uint32_t d = Load32(p + 12);
        crc = t[15][a & 0xFF] ^ t[14][(a >> 8) & 0xFF] ^ t[13][(a >> 16) & 0xFF] ^ t[12][a >> 24] ^
              t[11][b & 0xFF] ^ t[10][(b >> 8) & 0xFF] ^ t[9][(b >> 16) & 0xFF] ^ t[8][b >> 24] ^
              t[7][c & 0xFF] ^ t[6][(c >> 8) & 0xFF] ^ t[5][(c >> 16) & 0xFF] ^ t[4][c >> 24] ^
              t[3][d & 0xFF] ^ t[2][(d >> 8) & 0xFF] ^ t[1][(d >> 16) & 0xFF] ^ t[0][d >> 24];
    }
    if (length >= 8) {
        const std::uint32_t a = crc ^ Load32(p);
        const std::uint32_t b = Load32(p + 4);
        crc = t[7][a & 0xFF] ^ t[6][(a >> 8) & 0xFF] ^ t[5][(a >> 16) & 0xFF] ^ t[4][a >> 24] ^
              t[3][b & 0xFF] ^ t[2][(b >> 8) & 0xFF] ^ t[1][(b >> 16) & 0xFF] ^ t[0][b >> 24];
        p += 8;
        length -= 8;
    }
    return UpdateBytewise(crc, {p, length}, t);
}

}  // namespace crc_kernels
