// A file read as it is when its bytes are reached: one cut or grown after
// it was opened sums as it now is, in one pass and in two halves alike.

#include "cli/FileSum.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/cCRC32.h"
#include "platform/Utf8Path.h"
#include "tests/support/TempDir.h"

namespace {

using testing_support::Bytes;
using testing_support::RandomBytes;

TEST(FileSum, AFileCutOrGrownAfterItWasOpenedSumsAsItNowIs) {
    constexpr std::size_t kMiB = std::size_t{1} << 20;
    const struct {
        const char* what;
        std::size_t size;     // at open; 40 MiB is read in two halves
        std::size_t nowSize;  // when its bytes are reached
    } cases[] = {
        {"small, cut", 3 * kMiB + 5, kMiB + 3},
        {"small, grown", 3 * kMiB + 5, 3 * kMiB + 4'100},
        {"halves, second cut", 40 * kMiB, 30 * kMiB + 7},
        {"halves, first cut", 40 * kMiB, 10 * kMiB + 7},
        {"halves, emptied", 40 * kMiB, 0},
        {"halves, grown", 40 * kMiB, 40 * kMiB + 4'100},
    };
    const Bytes data = RandomBytes(40 * kMiB + 4'100, 61);
    const testing_support::TempDir dir;
    cli::FileSummer summer;
    for (const auto& c : cases) {
        const std::string path =
            dir.Write("file.bin", Bytes(data.begin(), data.begin() + static_cast<long>(c.size)));
        platform::SequentialFile file = platform::SequentialFile::Open(path);
        if (c.nowSize > c.size) {
            dir.Write("file.bin", Bytes(data.begin(), data.begin() + static_cast<long>(c.nowSize)));
        } else {
            std::filesystem::resize_file(platform::PathFromUtf8(path), c.nowSize);
        }
        const cli::FileSum sum = summer.Sum(file);
        const Bytes now(data.begin(), data.begin() + static_cast<long>(c.nowSize));
        EXPECT_EQ(sum.length, static_cast<std::int64_t>(c.nowSize)) << c.what;
        EXPECT_EQ(sum.crc, static_cast<std::uint32_t>(cCRC32().GetByteArrayCrc32(now))) << c.what;
    }
}

}  // namespace
