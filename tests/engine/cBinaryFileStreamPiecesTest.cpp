// cBinaryFileStream over its pieces: where a piece that comes short or is
// cut after it was read ahead ends the read, a Read tried again after such
// an end, and interrupts from another thread or before the helper exists.

#include "engine/cBinaryFileStream.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <thread>
#include <vector>

#include "engine/OrderedPieces.h"
#include "platform/RuntimeError.h"
#include "platform/Utf8Path.h"
#include "tests/engine/ScriptedSource.h"
#include "tests/support/TempDir.h"
#include "tests/support/ThreadStarters.h"

namespace {

using testing_support::Bytes;
using testing_support::RandomBytes;
using testing_support::ReadChecking;
using testing_support::ScriptedSource;
using testing_support::TempDir;
using testing_support::ThreadsCannotStart;
using testing_support::ThreadsHeldBack;

constexpr std::size_t kBlock = 8192;
constexpr std::size_t kPiece = kPieceBytes;
constexpr std::int32_t kInputPastEnd = platform::errors::InputPastEndOfFile;

class AShortPiece : public testing::TestWithParam<std::size_t> {};

// A piece that comes back short is where the file ended when it was read:
// the stream raises 62 at the block that reaches that end, and hands out no
// byte of a later piece, even though the file has grown back by the time
// the next piece is read. Blocks that end inside the short piece, and ones
// gathered across pieces. Every piece is the caller's own read, so that the
// file grows back exactly when the next piece is read.
TEST_P(AShortPiece, EndsTheReadThereThoughTheFileGrowsBack) {
    const std::size_t block = GetParam();
    const TempDir dir;
    const Bytes data = RandomBytes(6 * kPiece, 97);
    const std::string path = dir.Write("regrown.bin", data);
    constexpr std::size_t kCut = kPiece + 5000;
    ScriptedSource source(data);
    source.CutTo(kCut);
    source.WhenCallerReads(2 * kPiece, [&] { source.CutTo(std::ssize(data)); });
    const ThreadsCannotStart noHelper;
    cBinaryFileStream stream(source.Opener());
    stream.file(path);
    const auto [error, offset] = ReadChecking(stream, data, block);
    EXPECT_EQ(error, kInputPastEnd);
    EXPECT_EQ(offset, kCut / block * block);
}

INSTANTIATE_TEST_SUITE_P(Blocks, AShortPiece,
                         testing::Values(std::size_t{8192}, std::size_t{10000},
                                         std::size_t{300000}));

// A Read that raised 62 at a short piece, tried again once the file has
// grown back, reads that piece again and hands out the bytes now there, to
// the file's end. A block that starts where the short piece ends, and one
// gathered past its end.
TEST(cBinaryFileStream, AReadTriedAgainAfterAShortPieceHandsOutTheBytesGrownBack) {
    const TempDir dir;
    const Bytes data = RandomBytes(6 * kPiece, 99);
    const std::string path = dir.Write("regrown.bin", data);
    const ThreadsCannotStart noHelper;  // every piece is the caller's own read
    for (const std::size_t cut : {kPiece + 3 * kBlock, kPiece + 5000}) {
        ScriptedSource source(data);
        source.CutTo(static_cast<std::int64_t>(cut));
        cBinaryFileStream stream(source.Opener());
        stream.file(path);
        const auto [error, offset] = ReadChecking(stream, data);
        ASSERT_EQ(error, kInputPastEnd) << cut;
        ASSERT_EQ(offset, cut / kBlock * kBlock) << cut;
        source.CutTo(std::ssize(data));
        const auto [errorThen, end] = ReadChecking(stream, data, kBlock, offset);
        EXPECT_EQ(errorThen, 0) << cut;
        EXPECT_EQ(end, data.size()) << cut;
    }
}

#ifndef _WIN32
// (On Windows no other program may write the file while it is open.)
class APieceReadAheadBeforeACut : public testing::TestWithParam<std::size_t> {};

// A piece the helper read before the file was cut is handed out only up to
// the file's new length, and 62 is raised at the block that reaches it, as
// reading block by block would. The cut waits until the helper has read the
// piece after it too: the piece is then in hand, read ahead, whenever the
// caller reaches it. A cut inside a block, and one a byte short of a block's
// end: that block raises, and not one byte past the cut is handed out.
TEST_P(APieceReadAheadBeforeACut, IsHandedOutOnlyUpToTheFilesLength) {
    const std::size_t kCut = GetParam();
    const TempDir dir;
    const Bytes data = RandomBytes(6 * kPiece, 98);
    const std::string path = dir.Write("cut.bin", data);
    ScriptedSource source(data);
    ThreadsHeldBack held;  // until the caller has read piece 0 itself
    cBinaryFileStream stream(source.Opener());
    stream.file(path);
    std::vector<std::uint8_t> first(kBlock);
    ASSERT_EQ(stream.ReadBlock(first).size(), kBlock);
    held.Release();
    ASSERT_TRUE(source.WaitForReadBy(ReadingSide::Helper, 2 * kPiece));
    std::filesystem::resize_file(platform::PathFromUtf8(path), kCut);
    source.CutTo(kCut);
    const auto [error, offset] = ReadChecking(stream, data, kBlock, kBlock);
    EXPECT_EQ(error, kInputPastEnd);
    EXPECT_EQ(offset, kCut / kBlock * kBlock);
}

INSTANTIATE_TEST_SUITE_P(Cuts, APieceReadAheadBeforeACut,
                         testing::Values(kPiece + 12'000, kPiece + kBlock - 1));
#endif

// An interrupt that comes before the helper exists still stops the read,
// until the stream is given its file again.
TEST(cBinaryFileStream, AnInterruptBeforeTheFirstReadHoldsUntilTheFileIsGivenAgain) {
    const TempDir dir;
    const Bytes data = RandomBytes(6 * kPiece, 94);
    const std::string path = dir.Write("early.bin", data);
    cBinaryFileStream stream;
    stream.file(path);
    stream.Interrupt();
    std::vector<std::uint8_t> buffer(kBlock);
    for (int attempt = 0; attempt < 2; ++attempt) {
        EXPECT_THROW(stream.ReadBlock(buffer), platform::RuntimeError) << attempt;
    }
    stream.file(path);
    EXPECT_EQ(stream.ReadBlock(buffer).size(), kBlock);
}

// An interrupt that comes while the caller reads (from another thread, in
// the middle of a piece's read) stops the stream at the next piece it
// needs, with the error of a cancelled read, after only the file's bytes.
TEST(cBinaryFileStream, AnInterruptWhileReadingStopsAtTheNextPiece) {
    const TempDir dir;
    const Bytes data = RandomBytes(10 * kPiece, 96);
    const std::string path = dir.Write("stopped.bin", data);
    ScriptedSource source(data);
    const ThreadsCannotStart noHelper;  // every piece is the caller's own read
    cBinaryFileStream stream(source.Opener());
    stream.file(path);
    std::thread interrupter;
    source.WhenCallerReads(3 * static_cast<std::int64_t>(kPiece), [&] {
        interrupter = std::thread([&] { stream.Interrupt(); });
        interrupter.join();
    });
    const auto [error, offset] = ReadChecking(stream, data);
    EXPECT_NE(error, 0) << "read to the end after the interrupt";
    EXPECT_NE(error, kInputPastEnd);
    EXPECT_EQ(offset, 4 * kPiece);  // the piece being read when it came, and no more
}

// Streams opened on several threads at once each get a number of their own.
TEST(cBinaryFileStream, StreamsOpenedOnManyThreadsAtOnceEachGetANumber) {
    const TempDir dir;
    const Bytes data = RandomBytes(1000, 95);
    const std::string path = dir.Write("shared.bin", data);
    std::atomic<int> failures{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t) {
        threads.emplace_back([&] {
            for (int round = 0; round < 200; ++round) {
                try {
                    cBinaryFileStream stream;
                    stream.file(path);
                } catch (const platform::RuntimeError&) {
                    ++failures;
                }
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    EXPECT_EQ(failures.load(), 0);
}

}  // namespace
