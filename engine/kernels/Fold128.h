#pragma once
// 128-bit carry-less multiplication folding, shared by the kernels that use
// it. Everything here has internal linkage on purpose: each kernel file is
// compiled for its own instruction set, and an inline function with external
// linkage could be merged into one copy that uses the wider one.

#include <immintrin.h>

#include "engine/kernels/FoldConstants.h"
#include "engine/kernels/Kernels.h"

namespace crc_kernels {
namespace {

inline __m128i Pair(FoldPair pair) {
    return _mm_set_epi64x(static_cast<long long>(pair.high), static_cast<long long>(pair.low));
}

inline __m128i Load128(const std::uint8_t* p) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}

// `x` carried forward by the distance of `k`, added to `next`.
inline __m128i Fold128(__m128i x, __m128i k, __m128i next) {
    return _mm_xor_si128(
        _mm_xor_si128(_mm_clmulepi64_si128(x, k, 0x00), _mm_clmulepi64_si128(x, k, 0x11)), next);
}

// The 32-bit register of a 128-bit remainder: to 64 bits, then Barrett.
inline std::uint32_t Reduce128(__m128i x) {
    const __m128i low32 = _mm_setr_epi32(~0, 0, ~0, 0);
    const __m128i by128 = Pair(FoldBy(128));
    x = _mm_xor_si128(_mm_srli_si128(x, 8), _mm_clmulepi64_si128(x, by128, 0x10));
    const __m128i by64 = _mm_set_epi64x(0, static_cast<long long>(kFold64));
    x = _mm_xor_si128(_mm_clmulepi64_si128(_mm_and_si128(x, low32), by64, 0x00),
                      _mm_srli_si128(x, 4));
    const __m128i barrett = _mm_set_epi64x(static_cast<long long>(kReflectedQuotient),
                                           static_cast<long long>(kReflectedPolynomial));
    __m128i t = _mm_clmulepi64_si128(_mm_and_si128(x, low32), barrett, 0x10);
    t = _mm_clmulepi64_si128(_mm_and_si128(t, low32), barrett, 0x00);
    return static_cast<std::uint32_t>(_mm_extract_epi32(_mm_xor_si128(x, t), 1));
}

// Folds the remaining 16-byte blocks into `x`, reduces it, and finishes the
// last 0 to 15 bytes through the tables.
inline std::uint32_t Finish128(__m128i x, const std::uint8_t* p, std::size_t length,
                               const SliceTables& tables) {
    const __m128i by128 = Pair(FoldBy(128));
    for (; length >= 16; p += 16, length -= 16) {
        x = Fold128(x, by128, Load128(p));
    }
    const std::uint32_t crc = Reduce128(x);
    return length == 0 ? crc : UpdateSlice16(crc, {p, length}, tables);
}

// The whole 128-bit kernel: four lanes of 64 bytes while they last.
inline std::uint32_t Update128(std::uint32_t crc, const std::uint8_t* p, std::size_t length,
                               const SliceTables& tables) {
    if (length < 16) {
        return UpdateSlice16(crc, {p, length}, tables);
    }
    const __m128i start = _mm_cvtsi32_si128(static_cast<int>(crc));
    if (length < 64) {
        return Finish128(_mm_xor_si128(Load128(p), start), p + 16, length - 16, tables);
    }
    __m128i x0 = _mm_xor_si128(Load128(p), start);
    __m128i x1 = Load128(p + 16);
    __m128i x2 = Load128(p + 32);
    __m128i x3 = Load128(p + 48);
    p += 64;
    length -= 64;
    const __m128i by512 = Pair(FoldBy(512));
    for (; length >= 64; p += 64, length -= 64) {
        x0 = Fold128(x0, by512, Load128(p));
        x1 = Fold128(x1, by512, Load128(p + 16));
        x2 = Fold128(x2, by512, Load128(p + 32));
        x3 = Fold128(x3, by512, Load128(p + 48));
    }
    // The four lanes folded onto the last at once: independent products
    // instead of a chain of three.
    const __m128i x = Fold128(x0, Pair(FoldBy(384)),
                              _mm_xor_si128(Fold128(x1, Pair(FoldBy(256)), x3),
                                            Fold128(x2, Pair(FoldBy(128)), _mm_setzero_si128())));
    return Finish128(x, p, length, tables);
}

// A long run starts with the few bytes up to a cache-line boundary, so that
// no wide load straddles two lines; short runs are not worth it. Advances
// `p` and `length` past those bytes and answers the register after them.
inline std::uint32_t AlignLongRun(std::uint32_t crc, const std::uint8_t*& p, std::size_t& length,
                                  const SliceTables& tables) {
    constexpr std::size_t kAlignFrom = 16 * 1024;
    const std::size_t misalignment = reinterpret_cast<std::uintptr_t>(p) % 64;
    if (length < kAlignFrom || misalignment == 0) {
        return crc;
    }
    const std::size_t head = 64 - misalignment;
    crc = Update128(crc, p, head, tables);
    p += head;
    length -= head;
    return crc;
}

}  // namespace
}  // namespace crc_kernels
