// The 256-bit folding kernel, for processors with VPCLMULQDQ and AVX2 but
// no AVX-512. The only file compiled for them. Four 256-bit lanes (128
// bytes a step) keep the multiplier busy and fit the eight vector
// registers of 32-bit mode.

#include "engine/kernels/Fold128.h"

namespace crc_kernels {
namespace {

__m256i Load256(const std::uint8_t* p) {
    return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
}

__m256i Broadcast(FoldPair pair) {
    return _mm256_broadcastsi128_si256(Pair(pair));
}

// `z` carried forward by the distance of `k`, added to `next`.
__m256i Fold256(__m256i z, __m256i k, __m256i next) {
    return _mm256_xor_si256(_mm256_xor_si256(_mm256_clmulepi64_epi128(z, k, 0x00),
                                             _mm256_clmulepi64_epi128(z, k, 0x11)),
                            next);
}

}  // namespace

std::uint32_t UpdateVpclmul256(std::uint32_t crc, std::span<const std::uint8_t> bytes,
                               const SliceTables& tables) {
    const std::uint8_t* p = bytes.data();
    std::size_t length = bytes.size();
    if (length < 128) {
        return Update128(crc, p, length, tables);
    }
    crc = AlignLongRun(crc, p, length, tables);
    const __m256i start = _mm256_setr_epi32(static_cast<int>(crc), 0, 0, 0, 0, 0, 0, 0);
    __m256i z0 = _mm256_xor_si256(Load256(p), start);
    __m256i z1 = Load256(p + 32);
    __m256i z2 = Load256(p + 64);
    __m256i z3 = Load256(p + 96);
    p += 128;
    length -= 128;
    const __m256i by1024 = Broadcast(FoldBy(1024));
    for (; length >= 128; p += 128, length -= 128) {
        z0 = Fold256(z0, by1024, Load256(p));
        z1 = Fold256(z1, by1024, Load256(p + 32));
        z2 = Fold256(z2, by1024, Load256(p + 64));
        z3 = Fold256(z3, by1024, Load256(p + 96));
    }
    const __m256i by256 = Broadcast(FoldBy(256));
    __m256i z = Fold256(z0, by256, z1);
    z = Fold256(z, by256, z2);
    z = Fold256(z, by256, z3);
    for (; length >= 32; p += 32, length -= 32) {
        z = Fold256(z, by256, Load256(p));
    }
    // The earlier 128-bit lane folded onto the later one.
    const __m128i x =
        Fold128(_mm256_castsi256_si128(z), Pair(FoldBy(128)), _mm256_extracti128_si256(z, 1));
    return Finish128(x, p, length, tables);
}

}  // namespace crc_kernels
