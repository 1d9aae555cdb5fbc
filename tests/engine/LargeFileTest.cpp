#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/cBinaryFileStream.h"
#include "engine/cCRC32.h"
#include "tests/support/ReferenceCrc32.h"
#include "platform/Utf8Path.h"
#include "tests/support/TempDir.h"

namespace {

using namespace testing_support;
using platform::PathFromUtf8;

// Past every 32-bit boundary the platform's file calls could trip on: over
// 4 GiB where the process can address it, over 2 GiB (the signed 32-bit
// limit) in the 32-bit Windows build.
constexpr std::uint64_t kLargeSize =
    sizeof(void*) >= 8 ? (std::uint64_t{4} << 30) + 4099 : (std::uint64_t{2} << 30) + 4099;

TEST(LargeFile, IsReadInFullWithItsTrueLengthAndChecksum) {
    const TempDir dir;
    const Bytes head = BytesOf("123456789");
    const Bytes tail = BytesOf("987654321");
    const auto path = PathFromUtf8(dir.Write("large.bin", head));
    // A sparse file: zeros between the head and the tail take no disk space.
    std::filesystem::resize_file(path, kLargeSize - tail.size());
    {
        std::ofstream out(path, std::ios::binary | std::ios::app);
        out.write(reinterpret_cast<const char*>(tail.data()), tail.size());
        ASSERT_TRUE(out);
    }
    ASSERT_EQ(std::filesystem::file_size(path), kLargeSize);

    std::uint32_t expected = ReferenceUpdate(0xFFFFFFFFu, head);
    expected = ReferenceUpdateZeros(expected, kLargeSize - head.size() - tail.size());
    expected = ~ReferenceUpdate(expected, tail);

    cBinaryFileStream stream;
    stream.file(dir.PathOf("large.bin"));
    EXPECT_EQ(stream.Length(), static_cast<std::int64_t>(kLargeSize));
    EXPECT_EQ(static_cast<std::uint32_t>(cCRC32().GetFileCrc32(stream)), expected);
    EXPECT_EQ(stream.Length(), static_cast<std::int64_t>(kLargeSize));
}

}  // namespace
