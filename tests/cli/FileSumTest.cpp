// A file read as it is when its bytes are reached: one cut or grown after
// it was opened sums as it now is, in one pass and in pieces alike. The
// second reader of a file reads the file that was opened, on its own.
// Threads that cannot start change no result.

#include "cli/FileSum.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <thread>

#include "cli/Program.h"
#include "engine/cCRC32.h"
#include "engine/OrderedPieces.h"
#include "platform/Utf8Path.h"
#include "tests/support/ReadBack.h"
#include "tests/support/ShortReads.h"
#include "tests/support/TempDir.h"
#include "tests/support/ThreadStarters.h"

namespace {

using testing_support::Bytes;
using testing_support::RandomBytes;
using testing_support::ReadBack;

TEST(FileSum, AFileCutOrGrownAfterItWasOpenedSumsAsItNowIs) {
    constexpr std::size_t kMiB = std::size_t{1} << 20;
    const struct {
        const char* what;
        std::size_t size;     // at open; 40 MiB is read in pieces on two threads
        std::size_t nowSize;  // when its bytes are reached
    } cases[] = {
        {"small, cut", 3 * kMiB + 5, kMiB + 3},
        {"small, grown", 3 * kMiB + 5, 3 * kMiB + 4'100},
        {"pieces, second cut", 40 * kMiB, 30 * kMiB + 7},
        {"pieces, first cut", 40 * kMiB, 10 * kMiB + 7},
        {"pieces, emptied", 40 * kMiB, 0},
        {"pieces, grown", 40 * kMiB, 40 * kMiB + 4'100},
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

// The second reader reads the file that was opened, not whatever its name
// names later; it outlives the first; both read at once on two threads.
TEST(FileSum, AnotherReaderReadsTheOpenedFileOnItsOwn) {
    constexpr std::size_t kSize = (std::size_t{3} << 20) + 5;
    const Bytes data = RandomBytes(kSize, 62);
    const testing_support::TempDir dir;
    const std::string path = dir.Write("file.bin", data);
    std::optional<platform::SequentialFile> first(platform::SequentialFile::Open(path));
    platform::SequentialFile second = first->AnotherReader();
    EXPECT_EQ(second.SizeHint(), static_cast<std::int64_t>(kSize));

    std::filesystem::rename(platform::PathFromUtf8(path),
                            platform::PathFromUtf8(dir.PathOf("moved")));
    dir.Write("file.bin", Bytes(kSize, 7));
    const auto readAll = [](platform::SequentialFile& file, std::size_t piece) {
        Bytes all, buffer(piece);
        for (std::size_t got; (got = file.ReadAt(buffer, std::ssize(all))) > 0;) {
            all.insert(all.end(), buffer.begin(), buffer.begin() + static_cast<long>(got));
        }
        return all;
    };
    Bytes readByFirst;
    std::thread other([&] { readByFirst = readAll(*first, 65'536); });
    const Bytes readBySecond = readAll(second, 100'000);
    other.join();
    EXPECT_TRUE(readByFirst == data);
    EXPECT_TRUE(readBySecond == data);

    first.reset();
    Bytes tail(10);
    ASSERT_EQ(second.ReadAt(tail, static_cast<std::int64_t>(kSize) - 10), 10u);
    EXPECT_TRUE(std::equal(tail.begin(), tail.end(), data.end() - 10));
}

// A large file is read in whole pieces however few bytes each read brings:
// every read before the file's end asks for the rest of its piece. (A piece
// left short would pass for a file cut there, and the rest would be read on
// one thread alone: the sum would not tell.)
TEST(FileSum, ReadsThatBringAFewBytesStillFillWholePieces) {
    constexpr std::int64_t kSize = kReadInPiecesFrom + 5;
    constexpr auto kPiece = static_cast<std::int64_t>(kPieceBytes);
    const Bytes data = RandomBytes(static_cast<std::size_t>(kSize), 64);
    const testing_support::TempDir dir;
    platform::SequentialFile file = platform::SequentialFile::Open(dir.Write("file.bin", data));
    const testing_support::ShortReads shortReads(kPieceBytes / 5);

    const cli::FileSum sum = cli::FileSummer().Sum(file);
    EXPECT_EQ(sum.length, kSize);
    EXPECT_EQ(sum.crc, static_cast<std::uint32_t>(cCRC32().GetByteArrayCrc32(data)));
    const auto requests = shortReads.Requests();
    ASSERT_GT(requests.size(), static_cast<std::size_t>(kSize / kPiece * 5));
    for (const auto& read : requests) {
        if (read.offset < kSize) {  // past the end it looks for what the file has grown by
            const std::int64_t pieceEnd = std::min((read.offset / kPiece + 1) * kPiece, kSize);
            EXPECT_EQ(read.offset + static_cast<std::int64_t>(read.count), pieceEnd)
                << "a read at " << read.offset;
        }
    }
}

// With no thread to be had, the program sums every file, large and small,
// in order, alone, and says so with the usual output and status.
TEST(FileSum, WithoutThreadsEveryFileIsSummedInOrder) {
    const testing_support::TempDir dir;
    const Bytes large = RandomBytes((std::size_t{9} << 20) + 3, 63);
    const std::string largePath = dir.Write("large.bin", large);
    const std::string smallPath = dir.Write("small.txt", testing_support::BytesOf("123456789"));
    char expected[16];
    std::snprintf(expected, sizeof expected, "%08X",
                  static_cast<std::uint32_t>(cCRC32().GetByteArrayCrc32(large)));
    const testing_support::ThreadsCannotStart noThreads;
    std::FILE* out = std::tmpfile();
    std::FILE* err = std::tmpfile();
    ASSERT_TRUE(out && err);
    const int status = cli::Run({smallPath, largePath, smallPath}, out, err);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(ReadBack(out), "CBF43926  " + smallPath + "\n" + expected + "  " + largePath +
                                 "\nCBF43926  " + smallPath + "\n");
    EXPECT_EQ(ReadBack(err), "");
    std::fclose(out);
    std::fclose(err);
}

}  // namespace
