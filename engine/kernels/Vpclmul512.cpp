// The 512-bit folding kernel. The only file compiled for VPCLMULQDQ and
// AVX-512. Four 512-bit lanes (256 bytes a step) keep the multiplier busy
// and fit the eight vector registers of 32-bit mode.

#include "engine/kernels/FoldWide.h"

namespace crc_kernels {
namespace {

struct Width512 {
    using Vector = __m512i;
    static constexpr std::size_t kBytes = 64;

    static Vector Load(const std::uint8_t* p) { return _mm512_loadu_si512(p); }

    // The register `crc` entered into the first 64 bytes at `p`.
    static Vector Start(std::uint32_t crc, const std::uint8_t* p) {
        return _mm512_xor_si512(
            Load(p), _mm512_maskz_mov_epi32(1, _mm512_set1_epi32(static_cast<int>(crc))));
    }

    // The masked form, because GCC 12 warns about the undefined source the
    // plain one uses.
    static Vector Broadcast(FoldPair pair) {
        return _mm512_maskz_broadcast_i32x4(0xFFFF, Pair(pair));
    }

    // `z` carried forward by the distance of `k`, added to `next`: one
    // three-way exclusive or.
    static Vector Fold(Vector z, Vector k, Vector next) {
        return _mm512_ternarylogic_epi64(_mm512_clmulepi64_epi128(z, k, 0x00),
                                         _mm512_clmulepi64_epi128(z, k, 0x11), next, 0x96);
    }

    // The four 128-bit lanes of `z` folded into one: the earliest by 384
    // bits, the next by 256 and 128, the last as it stands.
    static __m128i Reduce(Vector z) {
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

    // The masked forms, for the same warning as Broadcast's.
    static __m128i Lane(Vector z, int lane) {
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
};

}  // namespace

std::uint32_t UpdateVpclmul512(std::uint32_t crc, std::span<const std::uint8_t> bytes,
                               const SliceTables& tables) {
    return UpdateWide<Width512>(crc, bytes, tables);
}

}  // namespace crc_kernels
