#pragma once
// The constants of carry-less multiplication folding for the reflected
// CRC-32, computed at compile time from the polynomial.

#include <cstdint>

namespace crc_kernels {

// x^n mod P(x) for the normal-form polynomial 0x104C11DB7.
constexpr std::uint32_t XPowerModP(unsigned n) {
    std::uint64_t r = 1;
    for (unsigned i = 0; i < n; ++i) {
        r <<= 1;
        if (r & (std::uint64_t{1} << 32)) {
            r ^= 0x104C11DB7u;
        }
    }
    return static_cast<std::uint32_t>(r);
}

constexpr std::uint32_t Reflect32(std::uint32_t v) {
    std::uint32_t r = 0;
    for (int i = 0; i < 32; ++i) {
        r |= ((v >> i) & 1u) << (31 - i);
    }
    return r;
}

// The 33-bit reflected multiplier for x^n.
constexpr std::uint64_t FoldConstant(unsigned n) {
    return std::uint64_t{Reflect32(XPowerModP(n))} << 1;
}

// Folding a 128-bit lane forward by `bits`: its low half is multiplied by
// x^(bits+32), its high half by x^(bits-32).
struct FoldPair {
    std::uint64_t low;
    std::uint64_t high;
};
constexpr FoldPair FoldBy(unsigned bits) {
    return {FoldConstant(bits + 32), FoldConstant(bits - 32)};
}

// The reduction from 64 to 32 bits (x^64) and Barrett's constants: the
// reflected polynomial P' and the reflected quotient floor(x^64 / P).
inline constexpr std::uint64_t kFold64 = FoldConstant(64);
inline constexpr std::uint64_t kReflectedPolynomial = 0x1DB710641u;
inline constexpr std::uint64_t kReflectedQuotient = 0x1F7011641u;

// The published values (Intel's white paper on folding with PCLMULQDQ).
static_assert(FoldBy(512).low == 0x154442BD4u && FoldBy(512).high == 0x1C6E41596u);
static_assert(FoldBy(128).low == 0x1751997D0u && FoldBy(128).high == 0x0CCAA009Eu);
static_assert(kFold64 == 0x163CD6124u);

}  // namespace crc_kernels
