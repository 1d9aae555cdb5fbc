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

// The earlier 128-bit half of `z` folded onto the later one.
__m128i Halves(__m256i z) {
    return Fold128(_mm256_castsi256_si128(z), Pair(FoldBy(128)), _mm256_extracti128_si256(z, 1));
}

// The register `crc` entered into the first 32 bytes at `p`.
__m256i Start(std::uint32_t crc, const std::uint8_t* p) {
    return _mm256_xor_si256(Load256(p),
                            _mm256_setr_epi32(static_cast<int>(crc), 0, 0, 0, 0, 0, 0, 0));
}

// One lane `z`, folded forward over the rest 32 bytes a step, then reduced.
std::uint32_t OneLane(__m256i z, const std::uint8_t* p, std::size_t length,
                      const SliceTables& tables) {
    const __m256i by256 = Broadcast(FoldBy(256));
    for (; length >= 32; p += 32, length -= 32) {
        z = Fold256(z, by256, Load256(p));
    }
    return Finish128(Halves(z), p, length, tables);
}

// 128 bytes and more: four lanes side by side, then one. Kept out of line so
// that short runs pay for none of its registers.
[[gnu::noinline]] std::uint32_t FourLanes(std::uint32_t crc, const std::uint8_t* p,
                                          std::size_t length, const SliceTables& tables) {
    crc = AlignLongRun(crc, p, length, tables);
    __m256i z0 = Start(crc, p);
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
    return OneLane(z, p, length, tables);
}

}  // namespace

std::uint32_t UpdateVpclmul256(std::uint32_t crc, std::span<const std::uint8_t> bytes,
                               const SliceTables& tables) {
    const std::uint8_t* p = bytes.data();
    const std::size_t length = bytes.size();
    if (length < 32) {
        return Update128(crc, p, length, tables);
    }
    if (length < 128) {
        // Too short for four lanes: one.
        return OneLane(Start(crc, p), p + 32, length - 32, tables);
    }
    return FourLanes(crc, p, length, tables);
}

}  // namespace crc_kernels
