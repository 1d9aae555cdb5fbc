#include "engine/cCRC32.h"

#include "engine/cBinaryFileStream.h"
#include "engine/kernels/Kernels.h"

namespace {

// The CRC value holds the 32 result bits in a signed integer.
std::int32_t ToCrcValue(std::uint32_t bits) {
    return static_cast<std::int32_t>(bits);
}

}  // namespace

cCRC32::cCRC32() : kernel(&crc_kernels::BestKernel()) {
    crc_kernels::BuildSliceTables(tables);
}

std::int32_t cCRC32::GetByteArrayCrc32(std::span<const std::uint8_t> buffer) const {
    return ToCrcValue(~Update(kPreset, buffer));
}

std::uint32_t cCRC32::Update(std::uint32_t crc, std::span<const std::uint8_t> bytes) const {
    return kernel->update(crc, bytes, tables);
}

const char* cCRC32::KernelName() const {
    return kernel->name;
}

std::int32_t cCRC32::GetFileCrc32(cBinaryFileStream& stream) const {
    // The block is aligned to a cache line, so that vector loads never
    // straddle two.
    return GetBlocksCrc32([&stream](std::span<std::uint8_t, kBlockSize> block) {
        return stream.Read(block, kBlockSize);
    });
}
