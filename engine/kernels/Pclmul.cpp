// The 128-bit folding kernel. The only file compiled for PCLMULQDQ and
// SSE4.1 alone.

#include "engine/kernels/Fold128.h"

namespace crc_kernels {

std::uint32_t UpdatePclmul(std::uint32_t crc, std::span<const std::uint8_t> bytes,
                           const SliceTables& tables) {
    return Update128(crc, bytes.data(), bytes.size(), tables);
}

}  // namespace crc_kernels
