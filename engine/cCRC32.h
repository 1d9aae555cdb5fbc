#pragma once
// The standard CRC-32: reflected polynomial 0xEDB88320, register preset to
// 0xFFFFFFFF, result inverted. Results are the 32 result bits in a signed
// 32-bit integer (0xCBF43926 is -873,187,034).
//
// Each calculator builds its own tables and, once, picks the fastest
// kernel this processor runs (carry-less multiplication folding where the
// processor has it, sixteen table look-ups per sixteen bytes elsewhere);
// every kernel gives the result of one table look-up per byte.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "engine/cBinaryFileStream.h"

namespace crc_kernels {
struct Kernel;
}

class cCRC32 {
public:
    // Builds this object's own tables and chooses its kernel.
    cCRC32();

    // The checksum of every byte of `buffer`; 0 for an empty buffer. Inline,
    // so that a short buffer costs one call, into the kernel.
    std::int32_t GetByteArrayCrc32(std::span<const std::uint8_t> buffer) const {
        return static_cast<std::int32_t>(~Update(kPreset, buffer));
    }

    // The checksum of every byte `stream` yields from where it stands to its
    // end, read in 8,192-byte blocks. The stream closes its file at the end;
    // a stream with no file yields 0. Errors of the stream pass unchanged.
    std::int32_t GetFileCrc32(cBinaryFileStream& stream) const {
        return GetFileCrc32(stream, [](std::int64_t) {});
    }

    // The same, calling `beforeBlock(bytesSummed)` before each block is
    // read, the last read (the one that finds the end) included: for a caller
    // that shows progress, or stops the sum by raising. The blocks are summed
    // where the stream holds them; the scratch block, for the bytes it does
    // not hold, is aligned to a cache line, so that vector loads never
    // straddle two.
    template <typename BeforeBlock>
    std::int32_t GetFileCrc32(cBinaryFileStream& stream, BeforeBlock&& beforeBlock) const {
        alignas(64) std::array<std::uint8_t, kBlockSize> scratch;
        std::uint32_t crc = kPreset;
        std::int64_t summed = 0;
        for (;;) {
            beforeBlock(summed);
            const std::span<const std::uint8_t> block = stream.ReadBlock(scratch);
            if (block.empty()) {
                return static_cast<std::int32_t>(~crc);
            }
            crc = Update(crc, block);
            summed += static_cast<std::int64_t>(block.size());
        }
    }

    // The checksum of every byte a source yields: `readBlock(block)` fills
    // the front of an 8,192-byte block and answers how many bytes it placed,
    // below 1 at the end. For sources that are not files (standard input).
    template <typename ReadBlock>
    std::int32_t GetBlocksCrc32(ReadBlock&& readBlock) const {
        alignas(64) std::array<std::uint8_t, kBlockSize> block;
        std::uint32_t crc = kPreset;
        for (std::int64_t n = readBlock(std::span(block)); n >= 1;
             n = readBlock(std::span(block))) {
            crc = Update(crc, std::span(block).first(static_cast<std::size_t>(n)));
        }
        return static_cast<std::int32_t>(~crc);
    }

    // The checksum of a run of bytes that continues one whose checksum is
    // `crcSoFar` (0 for none): for callers that read in pieces of their own
    // size. Checksums as 32 bits.
    std::uint32_t Append(std::uint32_t crcSoFar, std::span<const std::uint8_t> bytes) const {
        return ~Update(~crcSoFar, bytes);
    }

    // The checksum of A followed by B from the checksums of A and of B and
    // the length of B, without B's bytes: for pieces summed apart.
    static std::uint32_t Combine(std::uint32_t crcA, std::uint32_t crcB, std::uint64_t lengthB);

    // Combine for many runs of one length B: the map over B zero bytes is
    // built once, where Combine builds it anew at each call (which costs as
    // much as summing a few KiB).
    class LengthShift {
    public:
        explicit LengthShift(std::uint64_t lengthB);
        // Combine(crcA, crcB, lengthB).
        std::uint32_t Combine(std::uint32_t crcA, std::uint32_t crcB) const;

    private:
        std::array<std::uint32_t, 32> shift;  // the map, as 32 columns
    };

    // Entry `index` (0 to 255) of the standard look-up table.
    std::uint32_t TableEntry(std::uint8_t index) const { return tables[0][index]; }
    // The name of the kernel this calculator uses.
    const char* KernelName() const;

    static constexpr std::int32_t kBlockSize = 8192;

private:
    static constexpr std::uint32_t kPreset = 0xFFFFFFFFu;

    using Tables = std::array<std::array<std::uint32_t, 256>, 16>;
    // A kernel's entry point: advances the working register over the bytes.
    using UpdateFunction = std::uint32_t (*)(std::uint32_t crc, std::span<const std::uint8_t> bytes,
                                             const Tables& tables);
    // Runs shorter than this go to the kernel's entry for short runs.
    static constexpr std::size_t kShortRun = 128;

    // Advances the working register over `bytes` with this object's kernel.
    std::uint32_t Update(std::uint32_t crc, std::span<const std::uint8_t> bytes) const {
        return (bytes.size() < kShortRun ? updateShort : update)(crc, bytes, tables);
    }

    // Slice-by-16 look-up tables; tables[0] is the standard table.
    Tables tables;
    const crc_kernels::Kernel* kernel;
    UpdateFunction update;
    UpdateFunction updateShort;
};
