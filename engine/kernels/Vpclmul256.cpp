// The 256-bit folding kernel, for processors with VPCLMULQDQ and AVX2 but
// no AVX-512. The only file compiled for them. Four 256-bit lanes (128
// bytes a step) keep the multiplier busy and fit the eight vector
// registers of 32-bit mode.

#include "engine/kernels/FoldWide.h"

namespace crc_kernels {
namespace {

struct Width256 {
    using Vector = __m256i;
    static constexpr std::size_t kBytes = 32;

    static Vector Load(const std::uint8_t* p) {
        return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
    }

    // The register `crc` entered into the first 32 bytes at `p`.
    static Vector Start(std::uint32_t crc, const std::uint8_t* p) {
        return _mm256_xor_si256(Load(p),
                                _mm256_setr_epi32(static_cast<int>(crc), 0, 0, 0, 0, 0, 0, 0));
    }

    static Vector Broadcast(FoldPair pair) { return _mm256_broadcastsi128_si256(Pair(pair)); }

    // `z` carried forward by the distance of `k`, added to `next`.
    static Vector Fold(Vector z, Vector k, Vector next) {
        return _mm256_xor_si256(_mm256_xor_si256(_mm256_clmulepi64_epi128(z, k, 0x00),
                                                 _mm256_clmulepi64_epi128(z, k, 0x11)),
                                next);
    }

    // The earlier 128-bit half of `z` folded onto the later one.
    static __m128i Reduce(Vector z) {
        return Fold128(_mm256_castsi256_si128(z), Pair(FoldBy(128)),
                       _mm256_extracti128_si256(z, 1));
    }
};

}  // namespace

std::uint32_t UpdateVpclmul256(std::uint32_t crc, std::span<const std::uint8_t> bytes,
                               const SliceTables& tables) {
    return UpdateWide<Width256>(crc, bytes, tables);
}

}  // namespace crc_kernels
