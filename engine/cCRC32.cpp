#include "engine/cCRC32.h"

#include <array>

#include "engine/cBinaryFileStream.h"

namespace {

constexpr std::uint32_t kPreset = 0xFFFFFFFFu;

// The CRC value holds the 32 result bits in a signed integer.
std::int32_t ToCrcValue(std::uint32_t bits) {
    return static_cast<std::int32_t>(bits);
}

}  // namespace

cCRC32::cCRC32() : kernel(&crc_kernels::BestKernel()) {
    crc_kernels::BuildSliceTables(tables);
}

std::int32_t cCRC32::GetByteArrayCrc32(std::span<const std::uint8_t> buffer) const {
    return ToCrcValue(~kernel->update(kPreset, buffer, tables));
}

std::int32_t cCRC32::GetFileCrc32(cBinaryFileStream& stream) const {
    // Aligned to a cache line, so that the vector loads never straddle two.
    alignas(64) std::array<std::uint8_t, kBlockSize> block;
    std::uint32_t crc = kPreset;
    for (std::int32_t n = stream.Read(block, kBlockSize); n >= 1;
         n = stream.Read(block, kBlockSize)) {
        crc = kernel->update(crc, std::span(block).first(static_cast<std::size_t>(n)), tables);
    }
    return ToCrcValue(~crc);
}
