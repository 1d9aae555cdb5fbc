#include "engine/cCRC32.h"

#include "engine/cBinaryFileStream.h"

namespace {

constexpr std::uint32_t kPolynomial = 0xEDB88320u;
constexpr std::uint32_t kPreset = 0xFFFFFFFFu;

// The CRC value holds the 32 result bits in a signed integer.
std::int32_t ToCrcValue(std::uint32_t bits) {
    return static_cast<std::int32_t>(bits);
}

}  // namespace

cCRC32::cCRC32() {
    for (std::uint32_t i = 0; i < crcTable.size(); ++i) {
        std::uint32_t v = i;
        for (int bit = 0; bit < 8; ++bit) {
            v = (v & 1u) ? (v >> 1) ^ kPolynomial : v >> 1;
        }
        crcTable[i] = v;
    }
}

std::uint32_t cCRC32::Update(std::uint32_t crc, std::span<const std::uint8_t> bytes) const {
    for (const std::uint8_t byte : bytes) {
        crc = (crc >> 8) ^ crcTable[(crc & 0xFFu) ^ byte];
    }
    return crc;
}

std::int32_t cCRC32::GetByteArrayCrc32(std::span<const std::uint8_t> buffer) const {
    return ToCrcValue(~Update(kPreset, buffer));
}

std::int32_t cCRC32::GetFileCrc32(cBinaryFileStream& stream) const {
    std::array<std::uint8_t, kBlockSize> block;
    std::uint32_t crc = kPreset;
    for (std::int32_t n = stream.Read(block, kBlockSize); n >= 1;
         n = stream.Read(block, kBlockSize)) {
        crc = Update(crc, std::span(block).first(static_cast<std::size_t>(n)));
    }
    return ToCrcValue(~crc);
}
