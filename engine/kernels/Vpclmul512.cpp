// The 512-bit folding kernel. The only file compiled for VPCLMULQDQ and
// AVX-512. Four 512-bit lanes (256 bytes a step) keep the multiplier busy
// and fit the eight vector registers of 32-bit mode.

#include "engine/kernels/Fold128.h"

namespace crc_kernels {
namespace {

__m512i Load512(const std::uint8_t* p) {
    return _mm512_loadu_si512(p);
}

// The masked forms, because GCC 12 warns about the undefined source the
// plain ones use.
__m512i Broadcast(FoldPair pair) {
    return _mm512_maskz_broadcast_i32x4(0xFFFF, Pair(pair));
}

__m128i Lane(__m512i z, int lane) {
    switch (lane) {
        case 0:
            return _mm512_maskz_extracti32x4_epi32(0xF, z, 0);
        case 1:
            return _mm512_maskz_extracti32x4_epi32(0xF, z, 1);
        case 2:
            return _mm512_maskz_extracti32x4_epi32(0xF, z, 2);
        default:
            return _mm512_maskz_extracti32x4_epi32(0xF, z, 3);
    }
}

// `z` carried forward by the distance of `k`, added to `next`: one
// three-way exclusive or.
__m512i Fold512(__m512i z, __m512i k, __m512i next) {
    return _mm512_ternarylogic_epi64(_mm512_clmulepi64_epi128(z, k, 0x00),
                                     _mm512_clmulepi64_epi128(z, k, 0x11), next, 0x96);
}

// The four 128-bit lanes of `z` folded into one: the earliest by 384 bits,
// the next by 256 and 128, the last as it stands.
__m128i Lanes(__m512i z) {
    const FoldPair by384 = FoldBy(384), by256 = FoldBy(256), by128 = FoldBy(128);
    const __m512i k = _mm512_set_epi64(
        0, 0, static_cast<long long>(by128.high), static_cast<long long>(by128.low),
        static_cast<long long>(by256.high), static_cast<long long>(by256.low),
        static_cast<long long>(by384.high), static_cast<long long>(by384.low));
    const __m512i t = _mm512_xor_si512(_mm512_clmulepi64_epi128(z, k, 0x00),
                                       _mm512_clmulepi64_epi128(z, k, 0x11));
    const __m128i a = _mm_xor_si128(Lane(t, 0), Lane(t, 1));
    const __m128i b = _mm_xor_si128(Lane(t, 2), Lane(z, 3));
    return _mm_xor_si128(a, b);
}

// The register `crc` entered into the first 64 bytes at `p`.
__m512i Start(std::uint32_t crc, const std::uint8_t* p) {
    return _mm512_xor_si512(Load512(p),
                            _mm512_maskz_mov_epi32(1, _mm512_set1_epi32(static_cast<int>(crc))));
}

// One lane `z`, folded forward over the rest 64 bytes a step, then reduced.
std::uint32_t OneLane(__m512i z, const std::uint8_t* p, std::size_t length,
                      const SliceTables& tables) {
    const __m512i by512 = Broadcast(FoldBy(512));
    for (; length >= 64; p += 64, length -= 64) {
        z = Fold512(z, by512, Load512(p));
    }
    return Finish128(Lanes(z), p, length, tables);
}

// 256 bytes and more: four lanes side by side, then one. Kept out of line so
// that short runs pay for none of its registers.
[[gnu::noinline]] std::uint32_t FourLanes(std::uint32_t crc, const std::uint8_t* p,
                                          std::size_t length, const SliceTables& tables) {
    crc = AlignLongRun(crc, p, length, tables);
    __m512i z0 = Start(crc, p);
    __m512i z1 = Load512(p + 64);
    __m512i z2 = Load512(p + 128);
    __m512i z3 = Load512(p + 192);
    p += 256;
    length -= 256;
    const __m512i by2048 = Broadcast(FoldBy(2048));
    for (; length >= 256; p += 256, length -= 256) {
        z0 = Fold512(z0, by2048, Load512(p));
        z1 = Fold512(z1, by2048, Load512(p + 64));
        z2 = Fold512(z2, by2048, Load512(p + 128));
        z3 = Fold512(z3, by2048, Load512(p + 192));
    }
    const __m512i by512 = Broadcast(FoldBy(512));
    __m512i z = Fold512(z0, by512, z1);
    z = Fold512(z, by512, z2);
    z = Fold512(z, by512, z3);
    return OneLane(z, p, length, tables);
}

}  // namespace

std::uint32_t UpdateVpclmul512(std::uint32_t crc, std::span<const std::uint8_t> bytes,
                               const SliceTables& tables) {
    const std::uint8_t* p = bytes.data();
    const std::size_t length = bytes.size();
    if (length < 64) {
        return Update128(crc, p, length, tables);
    }
    if (length < 256) {
        // Too short for four lanes: one.
        return OneLane(Start(crc, p), p + 64, length - 64, tables);
    }
    return FourLanes(crc, p, length, tables);
}

}  // namespace crc_kernels
