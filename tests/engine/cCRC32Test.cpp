#include "engine/cCRC32.h"

#include <gtest/gtest.h>

#include "engine/cBinaryFileStream.h"
#include "tests/support/ReferenceCrc32.h"
#include "tests/support/TempDir.h"

namespace {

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
