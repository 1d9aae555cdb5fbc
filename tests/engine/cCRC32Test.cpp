#include "engine/cCRC32.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "engine/PieceSource.h"
#include "engine/cBinaryFileStream.h"
#include "tests/support/ReferenceCrc32.h"
#include "tests/support/TempDir.h"

namespace {

using testing_support::Bytes;
using testing_support::BytesOf;
using testing_support::RandomBytes;
using testing_support::ReferenceCrc32;
using testing_support::TempDir;

constexpr std::int32_t kCheckValue = -873'187'034;  // 0xCBF43926

std::int32_t FileCrc(const std::string& path) {
    cBinaryFileStream stream;
    stream.file(path);
    return cCRC32().GetFileCrc32(stream);
}

TEST(cCRC32, TableHoldsTheReflectedPolynomialEntries) {
    const cCRC32 crc;
    EXPECT_EQ(crc.TableEntry(0), 0x00000000u);
    EXPECT_EQ(crc.TableEntry(1), 0x77073096u);
    EXPECT_EQ(crc.TableEntry(128), 0xEDB88320u);
    EXPECT_EQ(crc.TableEntry(255), 0x2D02EF8Du);
}

TEST(cCRC32, CheckValueThroughBothEntryPoints) {
    const TempDir dir;
    const auto digits = BytesOf("123456789");
    EXPECT_EQ(static_cast<std::uint32_t>(kCheckValue), 0xCBF43926u);
    EXPECT_EQ(cCRC32().GetByteArrayCrc32(digits), kCheckValue);
    EXPECT_EQ(FileCrc(dir.Write("digits.txt", digits)), kCheckValue);
}

TEST(cCRC32, EmptyInputsGiveZero) {
    const TempDir dir;
    cBinaryFileStream neverOpened;
    EXPECT_EQ(cCRC32().GetByteArrayCrc32({}), 0);
    EXPECT_EQ(FileCrc(dir.Write("empty.bin", {})), 0);
    EXPECT_EQ(cCRC32().GetFileCrc32(neverOpened), 0);
}

TEST(cCRC32, MatchesTheBitwiseDefinitionForEveryLengthUpTo300) {
    const auto data = RandomBytes(300, 7);
    const cCRC32 crc;
    for (std::size_t length = 0; length <= data.size(); ++length) {
        const std::span<const std::uint8_t> part(data.data(), length);
        ASSERT_EQ(static_cast<std::uint32_t>(crc.GetByteArrayCrc32(part)), ReferenceCrc32(part))
            << "length " << length;
    }
}

TEST(cCRC32, LargeArrayEqualsTheSameBytesInAFileAndCallsCarryNoState) {
    const TempDir dir;
    const auto data = RandomBytes(100'000, 11);
    const cCRC32 crc;
    const std::int32_t inMemory = crc.GetByteArrayCrc32(data);
    EXPECT_EQ(static_cast<std::uint32_t>(inMemory), ReferenceCrc32(data));
    EXPECT_EQ(crc.GetByteArrayCrc32(data), inMemory);

    const std::string path = dir.Write("large.bin", data);
    cBinaryFileStream stream;
    stream.file(path);
    EXPECT_EQ(crc.GetFileCrc32(stream), inMemory);
    EXPECT_EQ(stream.Length(), 100'000);
    // The stream closed its file at the end; a second pass finds nothing.
    EXPECT_EQ(crc.GetFileCrc32(stream), 0);
}

TEST(cCRC32, FileChecksumStartsWhereTheStreamStands) {
    const TempDir dir;
    const auto data = RandomBytes(20'000, 13);
    cBinaryFileStream stream;
    stream.file(dir.Write("partial.bin", data));
    std::vector<std::uint8_t> block(8192);
    ASSERT_EQ(stream.Read(block, 8192), 8192);

    const std::span<const std::uint8_t> rest(data.begin() + 8192, data.end());
    EXPECT_EQ(static_cast<std::uint32_t>(cCRC32().GetFileCrc32(stream)), ReferenceCrc32(rest));
}

// The bytes of a file served from memory, each read counted: what the
// stream asked of the file, seen from below it.
class CountingSource final : public PieceSource {
public:
    CountingSource(const Bytes& data, int& reads) : data_(data), reads_(reads) {}

    std::size_t ReadAt(ReadingSide, std::span<std::uint8_t> buffer, std::int64_t offset) override {
        ++reads_;
        const auto from = static_cast<std::size_t>(offset);
        const std::size_t count = std::min(buffer.size(), data_.size() - from);
        std::copy_n(data_.begin() + static_cast<std::ptrdiff_t>(from), count, buffer.begin());
        return count;
    }

private:
    const Bytes& data_;
    int& reads_;
};

struct Stop {};

struct HookedSum {
    std::vector<std::int64_t> calls;  // what the hook was told, call by call
    int reads = 0;                    // the file's reads
    bool stopped = false;
    std::uint32_t crc = 0;
};

// Sums the file at `path`, which holds `data`, with a hook that raises a
// stop at its call number `stopAt` (never at 0).
HookedSum SumWithHook(const std::string& path, const Bytes& data, std::size_t stopAt) {
    HookedSum sum;
    cBinaryFileStream stream(
        [&](std::int16_t) { return std::make_unique<CountingSource>(data, sum.reads); });
    stream.file(path);
    try {
        sum.crc = static_cast<std::uint32_t>(cCRC32().GetFileCrc32(stream, [&](std::int64_t done) {
            sum.calls.push_back(done);
            if (sum.calls.size() == stopAt) {
                throw Stop{};
            }
        }));
    } catch (const Stop&) {
        sum.stopped = true;
    }
    return sum;
}

// The hook runs before each block and before the read that finds the end
// (n blocks, n + 1 calls), told the bytes summed so far; a stop it raises
// ends the sum before the next read: raised at the first call, nothing is
// read at all.
TEST(cCRC32, TheFileHookRunsBeforeEveryReadAndItsStopReadsNoFurther) {
    const TempDir dir;
    for (const std::size_t size : {0u, 1u, 8192u, 20'000u}) {
        const Bytes data = RandomBytes(size, 17);
        const std::string path = dir.Write("hooked.bin", data);
        const std::size_t blocks = (size + 8191) / 8192;
        std::vector<std::int64_t> told;
        for (std::size_t block = 0; block <= blocks; ++block) {
            told.push_back(static_cast<std::int64_t>(std::min(block * 8192, size)));
        }
        const HookedSum whole = SumWithHook(path, data, 0);
        EXPECT_FALSE(whole.stopped) << size;
        EXPECT_EQ(whole.calls, told) << size;
        EXPECT_EQ(whole.reads, static_cast<int>(blocks)) << size;
        EXPECT_EQ(whole.crc, ReferenceCrc32(data)) << size;
        for (std::size_t stopAt = 1; stopAt <= blocks + 1; ++stopAt) {
            const HookedSum stopped = SumWithHook(path, data, stopAt);
            EXPECT_TRUE(stopped.stopped) << size << " bytes, stop at call " << stopAt;
            EXPECT_EQ(stopped.reads, static_cast<int>(stopAt) - 1)
                << size << " bytes, stop at call " << stopAt;
        }
    }
}

// Pieces summed apart give the whole's checksum: appended one after the
// other, or combined from their own checksums and lengths.
TEST(cCRC32, AppendedAndCombinedPiecesGiveTheWhole) {
    const cCRC32 crc;
    const auto data = testing_support::RandomBytes(100'000, 31);
    const auto whole = static_cast<std::uint32_t>(crc.GetByteArrayCrc32(data));
    for (const std::size_t cut : {0u, 1u, 7u, 4096u, 65'537u, 99'999u, 100'000u}) {
        const std::span<const std::uint8_t> a(data.data(), cut);
        const std::span<const std::uint8_t> b(data.data() + cut, data.size() - cut);
        EXPECT_EQ(crc.Append(crc.Append(0, a), b), whole) << cut;
        const auto crcA = static_cast<std::uint32_t>(crc.GetByteArrayCrc32(a));
        const auto crcB = static_cast<std::uint32_t>(crc.GetByteArrayCrc32(b));
        EXPECT_EQ(cCRC32::Combine(crcA, crcB, b.size()), whole) << cut;
        EXPECT_EQ(cCRC32::LengthShift(b.size()).Combine(crcA, crcB), whole) << cut;
    }
    // Past 4 GiB of zeros, against the independent definition.
    const std::uint64_t zeros = (std::uint64_t{5} << 30) + 3;
    const auto head = testing_support::BytesOf("123456789");
    EXPECT_EQ(cCRC32::Combine(0xCBF43926u,
                              ~testing_support::ReferenceUpdateZeros(0xFFFFFFFFu, zeros), zeros),
              ~testing_support::ReferenceUpdateZeros(
                  testing_support::ReferenceUpdate(0xFFFFFFFFu, head), zeros));
}

}  // namespace
