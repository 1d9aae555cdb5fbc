// What only reading on two threads can get wrong: a fault met by either
// side and tried again, a helper that cannot start, is held back, blocks
// for good, is overtaken, comes short or is slower than the caller, stopping
// it wherever it is, many streams and threads at once, an interrupt from
// another thread.

#include "engine/OrderedPieces.h"

#ifdef _WIN32
#include <windows.h>
#endif

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <future>
#include <memory>
#include <optional>
#include <thread>
#include <tuple>
#include <vector>

#include "engine/cBinaryFileStream.h"
#include "engine/cCRC32.h"
#include "platform/FileServices.h"
#include "platform/RuntimeError.h"
#include "tests/engine/ScriptedSource.h"
#include "tests/support/TempDir.h"
#include "tests/support/ThreadStarters.h"

namespace {

using testing_support::Bytes;
using testing_support::kDeviceError;
using testing_support::RandomBytes;
using testing_support::ReadChecking;
using testing_support::ScriptedSource;
using testing_support::TempDir;
using testing_support::ThreadEndsReported;
using testing_support::ThreadsCannotStart;
using testing_support::ThreadsHeldBack;

constexpr std::size_t kBlock = 8192;
constexpr std::size_t kPiece = 256 * 1024;
constexpr std::size_t kBlocksInPiece = kPiece / kBlock;
// Pieces of a size only these tests use: many of them cost little.
constexpr std::size_t kSmallPiece = 4096;

// Reads the stream to its end in blocks of `block` bytes, trying a block
// that raises again, up to `tries` faults in all; answers the bytes handed
// out and the faults met.
std::pair<Bytes, int> ReadThroughFaults(cBinaryFileStream& stream, std::size_t block, int tries) {
    Bytes out;
    std::vector<std::uint8_t> buffer(block);
    int faults = 0;
    for (;;) {
        try {
            const std::span<const std::uint8_t> view = stream.ReadBlock(buffer);
            if (view.empty()) {
                break;
            }
            out.insert(out.end(), view.begin(), view.end());
        } catch (const platform::RuntimeError& error) {
            EXPECT_EQ(error.Number(), kDeviceError);
            if (++faults == tries) {
                break;
            }
        }
    }
    return {out, faults};
}

bool IsPrefixOf(const Bytes& part, const Bytes& whole) {
    return part.size() <= whole.size() && std::equal(part.begin(), part.end(), whole.begin());
}

using RetryCase = std::tuple<std::size_t, ReadingSide, bool>;  // block, who meets it, lasting

class ARetriedRead : public testing::TestWithParam<RetryCase> {};

// A fault on a piece that the caller or the helper reads: tried again, the
// read hands out the same blocks as reading block by block would, raising
// only while the fault lasts. A piece the helper failed to read is read
// again by the caller when it gets there, so a passing fault the helper met
// raises nothing at all. The helper is held back until the caller has read
// its first block, so that which side meets the fault first is known.
TEST_P(ARetriedRead, HandsOutWhatReadingBlockByBlockWouldOrRaisesAgain) {
    const auto [block, side, lasting] = GetParam();
    const TempDir dir;
    const Bytes data = RandomBytes(8 * kPiece + 1234, 91);
    const std::string path = dir.Write("retried.bin", data);
    // The first piece the first block does not reach.
    const std::size_t faultPiece = (block + kPiece - 1) / kPiece;
    ScriptedSource source(data);
    source.FailAt(static_cast<std::int64_t>(faultPiece * kPiece), lasting ? -1 : 1);
    ThreadsHeldBack held;
    // Its end disposes the stream, which waits for the helper to end.
    source.WhenCallerReads(static_cast<std::int64_t>(data.size() / kPiece * kPiece),
                           [&] { held.Release(); });
    {
        cBinaryFileStream stream(source.Opener());
        stream.file(path);
        std::vector<std::uint8_t> first(block);
        const std::span<const std::uint8_t> firstBlock = stream.ReadBlock(first);
        Bytes out(firstBlock.begin(), firstBlock.end());
        if (side == ReadingSide::Helper) {
            held.Release();
            ASSERT_TRUE(source.WaitForFaultMetBy(ReadingSide::Helper));
        }
        const auto [rest, faults] = ReadThroughFaults(stream, block, lasting ? 3 : 10);
        out.insert(out.end(), rest.begin(), rest.end());
        EXPECT_GE(source.FaultsMetBy(side), 1);
        if (lasting) {
            EXPECT_EQ(faults, 3);
            EXPECT_EQ(out.size(), faultPiece * kPiece / block * block);
            EXPECT_TRUE(IsPrefixOf(out, data));
        } else {
            EXPECT_EQ(faults, side == ReadingSide::Caller ? 1 : 0);
            EXPECT_EQ(out.size(), data.size());
            EXPECT_TRUE(out == data);
        }
        held.Release();
    }
}

std::string RetryCaseName(const testing::TestParamInfo<RetryCase>& info) {
    const auto [block, side, lasting] = info.param;
    return "Block" + std::to_string(block) + (side == ReadingSide::Caller ? "_Caller" : "_Helper") +
           (lasting ? "_Lasting" : "_Passing");
}

INSTANTIATE_TEST_SUITE_P(BlocksSidesAndFaults, ARetriedRead,
                         testing::Combine(testing::Values(std::size_t{1}, std::size_t{8192},
                                                          std::size_t{10000}, std::size_t{300000}),
                                          testing::Values(ReadingSide::Caller, ReadingSide::Helper),
                                          testing::Bool()),
                         RetryCaseName);

// Whatever becomes of the helper (it cannot start, it starts late, it
// blocks in its first read for good), the caller reads the file alone to
// the same blocks and checksum.
TEST(OrderedPieces, TheCallerFinishesAloneWhateverBecomesOfTheHelper) {
    const TempDir dir;
    const Bytes data = RandomBytes(12 * kPiece + 77, 92);
    const std::string path = dir.Write("alone.bin", data);
    const auto expected = static_cast<std::uint32_t>(cCRC32().GetByteArrayCrc32(data));
    enum class Helper { CannotStart, HeldBack, BlocksForGood };
    for (const Helper helper : {Helper::CannotStart, Helper::HeldBack, Helper::BlocksForGood}) {
        ScriptedSource source(data);
        std::optional<ThreadsCannotStart> noThreads;
        std::optional<ThreadsHeldBack> held;
        // Let go once the caller has read the last piece: the end of the
        // file disposes the stream, which waits for its helper to end.
        const auto lastPiece = static_cast<std::int64_t>(data.size() / kPiece * kPiece);
        if (helper == Helper::CannotStart) {
            noThreads.emplace();
        } else if (helper == Helper::HeldBack) {
            held.emplace();
            source.WhenCallerReads(lastPiece, [&] { held->Release(); });
        } else {
            source.BlockHelper();
            source.WhenCallerReads(lastPiece, [&] { source.UnblockHelper(); });
        }
        {
            cBinaryFileStream stream(source.Opener());
            stream.file(path);
            EXPECT_EQ(static_cast<std::uint32_t>(cCRC32().GetFileCrc32(stream)), expected)
                << static_cast<int>(helper);
            if (helper != Helper::BlocksForGood) {
                EXPECT_EQ(source.ReadsBy(ReadingSide::Helper), 0) << static_cast<int>(helper);
            }
        }
    }
}

// The end of the pieces does not wait for a helper read it no longer
// needs: a helper blocked for good in a read of its own (deaf to every
// cancel) is let go with its buffer and its way into the file, and ends
// when that read returns, touching nothing of the pieces, which are gone.
TEST(OrderedPieces, TheEndLetsGoOfAHelperReadThatNothingEnds) {
    const Bytes data = RandomBytes(8 * kPiece + 3, 94);
    struct Gate {
        std::mutex lock;
        std::condition_variable changed;
        bool entered = false;
        bool open = false;
        bool left = false;
    };
    struct BlockingHelperSource final : PieceSource {
        const Bytes* data = nullptr;
        std::shared_ptr<Gate> gate = std::make_shared<Gate>();
        std::size_t ReadAt(ReadingSide, std::span<std::uint8_t> buffer,
                           std::int64_t offset) override {
            const auto from = static_cast<std::size_t>(offset);
            const std::size_t count = std::min(buffer.size(), data->size() - from);
            std::copy_n(data->begin() + static_cast<std::ptrdiff_t>(from), count, buffer.begin());
            return count;
        }
        Reader OpenHelperReader() override {
            return [gate = gate](std::span<std::uint8_t>, std::int64_t) -> std::size_t {
                std::unique_lock hold(gate->lock);
                gate->entered = true;
                gate->changed.notify_all();
                gate->changed.wait(hold, [&] { return gate->open; });
                gate->left = true;
                gate->changed.notify_all();
                return 0;
            };
        }
    } source;
    source.data = &data;
    const std::shared_ptr<Gate> gate = source.gate;
    auto pieces = std::make_unique<OrderedPieces>(source, std::ssize(data), kPiece);
    {
        std::unique_lock hold(gate->lock);
        ASSERT_TRUE(
            gate->changed.wait_for(hold, std::chrono::seconds(10), [&] { return gate->entered; }));
    }
    Bytes read;
    for (std::int64_t index = 0; index < 9; ++index) {
        const OrderedPieces::Piece piece = pieces->Take(index);
        read.insert(read.end(), piece.bytes.begin(), piece.bytes.end());
    }
    EXPECT_EQ(read, data);
    auto ended = std::async(std::launch::async, [&] { pieces.reset(); });
    const bool endedAlone = ended.wait_for(std::chrono::seconds(10)) == std::future_status::ready;
    EXPECT_TRUE(endedAlone) << "the end waited for the helper's read";
    {
        std::unique_lock hold(gate->lock);
        gate->open = true;
        gate->changed.notify_all();
        EXPECT_TRUE(
            gate->changed.wait_for(hold, std::chrono::seconds(10), [&] { return gate->left; }));
    }
    ended.wait();
}

// Pieces taken out of order, and taken again, are each the file's.
TEST(OrderedPieces, AnyPieceTakenAgainIsReadAgain) {
    const Bytes data = RandomBytes(10 * kPiece + 5, 93);
    ScriptedSource source(data);
    OrderedPieces pieces(source, std::ssize(data), kPiece);
    for (const std::int64_t index : {0, 1, 2, 1, 3, 0, 9, 10, 4, 10}) {
        const std::span<const std::uint8_t> piece = pieces.Take(index).bytes;
        const std::size_t from = static_cast<std::size_t>(index) * kPiece;
        ASSERT_EQ(piece.size(), std::min(kPiece, data.size() - from)) << index;
        EXPECT_TRUE(std::equal(piece.begin(), piece.end(), data.begin() + from)) << index;
    }
}

// Whether `piece` is piece `index` of `data`, in pieces of `size` bytes.
bool IsPieceOf(std::span<const std::uint8_t> piece, const Bytes& data, std::int64_t index,
               std::size_t size) {
    const std::size_t from = static_cast<std::size_t>(index) * size;
    return piece.size() == std::min(size, data.size() - from) &&
           std::equal(piece.begin(), piece.end(), data.begin() + static_cast<std::ptrdiff_t>(from));
}

// A helper whose read blocks while the caller reads on alone past it, by
// more pieces than there are slots, reads on ahead of the caller once that
// read ends: not the pieces already handed out, and not nothing.
TEST(OrderedPieces, AHelperOvertakenByMoreThanItsSlotsReadsOnAheadOfTheCaller) {
    constexpr std::int64_t kPieces = 24;
    constexpr std::int64_t kOvertaken = 10;  // more than the four slots
    const Bytes data = RandomBytes(kPieces * kSmallPiece, 74);
    ScriptedSource source(data);
    source.BlockHelper();
    OrderedPieces pieces(source, std::ssize(data), kSmallPiece);
    EXPECT_TRUE(source.WaitForReadsBy(ReadingSide::Helper, 1));
    for (std::int64_t index = 0; index < kOvertaken; ++index) {
        EXPECT_TRUE(IsPieceOf(pieces.Take(index).bytes, data, index, kSmallPiece)) << index;
    }
    source.UnblockHelper();
    // Its next read is the first piece the caller has not read.
    ASSERT_TRUE(source.WaitForReadsBy(ReadingSide::Helper, 2));
    EXPECT_EQ(source.OffsetsReadBy(ReadingSide::Helper)[1],
              kOvertaken * static_cast<std::int64_t>(kSmallPiece));
    for (std::int64_t index = kOvertaken; index < kPieces; ++index) {
        EXPECT_TRUE(IsPieceOf(pieces.Take(index).bytes, data, index, kSmallPiece)) << index;
    }
}

// A piece that comes short is where the file ends: the helper reads no
// piece after it, and ends; the caller reads on alone.
TEST(OrderedPieces, AfterAShortReadTheHelperReadsNoMore) {
    const Bytes data = RandomBytes(16 * kSmallPiece, 75);
    ScriptedSource source(data);
    source.CutTo(kSmallPiece + kSmallPiece / 2);  // piece 1 comes short
    const ThreadEndsReported ends([&] { source.HelperEnded(); });
    OrderedPieces pieces(source, std::ssize(data), kSmallPiece);
    // Nobody takes a piece meanwhile: the helper reads pieces 0 and 1, and
    // going on past the short one it would begin a third read.
    ASSERT_TRUE(source.WaitForHelperToEndOrRead(3));
    EXPECT_EQ(source.ReadsBy(ReadingSide::Helper), 2);
    EXPECT_TRUE(pieces.Take(2).bytes.empty());
    EXPECT_EQ(source.ReadsBy(ReadingSide::Caller), 1);
}

// The caller waits for a piece the helper is reading as long as a few of
// its own reads take before reading the piece itself: a helper read slower
// than the caller's own, but within that patience, is waited for and not
// read twice. The reads are slowed (the caller's to 100 ms, the helper's to
// twice that, the patience four times) for a wide margin on a busy machine.
TEST(OrderedPieces, AHelperPieceWithinTheCallersPatienceIsNotReadTwice) {
    using std::chrono::milliseconds;
    const Bytes data = RandomBytes(2 * kSmallPiece, 76);
    ScriptedSource source(data);
    source.SlowDown(ReadingSide::Caller, milliseconds(100));
    source.SlowDown(ReadingSide::Helper, milliseconds(200));
    ThreadsHeldBack held;  // until the caller has timed a read of its own
    OrderedPieces pieces(source, std::ssize(data), kSmallPiece);
    EXPECT_TRUE(IsPieceOf(pieces.Take(0).bytes, data, 0, kSmallPiece));
    held.Release();
    ASSERT_TRUE(source.WaitForReadsBy(ReadingSide::Helper, 1));
    EXPECT_TRUE(IsPieceOf(pieces.Take(1).bytes, data, 1, kSmallPiece));
    EXPECT_EQ(source.ReadsBy(ReadingSide::Caller), 1);
    EXPECT_EQ(source.ReadsBy(ReadingSide::Helper), 1);
}

#ifdef _WIN32
// Stopping the helper while its read waits on something that never comes
// (a pipe nobody writes to) cancels that read instead of waiting forever.
TEST(OrderedPieces, StoppingCancelsAReadTheHelperIsBlockedIn) {
    HANDLE readEnd = nullptr;
    HANDLE writeEnd = nullptr;
    ASSERT_TRUE(CreatePipe(&readEnd, &writeEnd, nullptr, 0));
    struct PipeSource final : PieceSource {
        HANDLE pipe = nullptr;
        std::atomic<bool> reading{false};
        std::size_t ReadAt(ReadingSide side, std::span<std::uint8_t> buffer,
                           std::int64_t) override {
            if (side == ReadingSide::Caller) {
                return buffer.size();  // the caller's pieces come at once
            }
            reading = true;
            DWORD got = 0;
            if (!ReadFile(pipe, buffer.data(), 1, &got, nullptr)) {
                platform::RaiseError(75, "test pipe", "cancelled");
            }
            return got;
        }
    } source;
    source.pipe = readEnd;
    auto pieces = std::make_unique<OrderedPieces>(source, std::int64_t{8} * kPiece, kPiece);
    while (!source.reading) {
        Sleep(1);
    }
    auto stopped = std::async(std::launch::async, [&] { pieces.reset(); });
    const bool ended = stopped.wait_for(std::chrono::seconds(10)) == std::future_status::ready;
    EXPECT_TRUE(ended) << "the blocked read was not cancelled";
    if (!ended) {
        DWORD written = 0;
        WriteFile(writeEnd, "x", 1, &written, nullptr);  // let it go after all
    }
    stopped.wait();
    CloseHandle(readEnd);
    CloseHandle(writeEnd);
}

// Windows refuses reads of a range another handle holds locked; a system
// that does not cannot show this fault.
bool LockStopsOtherReaders(const std::wstring& name, std::size_t lockedAt) {
    const HANDLE reader = CreateFileW(name.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                      OPEN_EXISTING, 0, nullptr);
    OVERLAPPED where{};
    where.Offset = static_cast<DWORD>(lockedAt);
    std::uint8_t byte = 0;
    DWORD got = 0;
    const BOOL read = ReadFile(reader, &byte, 1, &got, &where);
    CloseHandle(reader);
    return !read;
}

// Another program's lock on one piece: reading it fails, on whichever
// thread reads it, and the caller learns so at the first block of that
// piece, after every block before it; once the lock is gone, the same Read
// tried again goes on.
TEST(OrderedPieces, ALockedPieceRaisesAtTheReadThatReachesItUntilTheLockGoes) {
    const TempDir dir;
    const Bytes data = RandomBytes(16 * kPiece, 71);
    const std::string path = dir.Write("locked.bin", data);
    for (const std::size_t lockedPiece : {1u, 2u, 5u}) {
        const std::wstring name = std::filesystem::path(path).wstring();
        const HANDLE locker = CreateFileW(name.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                          OPEN_EXISTING, 0, nullptr);
        ASSERT_NE(locker, INVALID_HANDLE_VALUE);
        OVERLAPPED where{};
        where.Offset = static_cast<DWORD>(lockedPiece * kPiece);
        ASSERT_TRUE(LockFileEx(locker, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0,
                               static_cast<DWORD>(kPiece), 0, &where));
        if (!LockStopsOtherReaders(name, lockedPiece * kPiece)) {
            CloseHandle(locker);
            GTEST_SKIP() << "this system lets other handles read a locked range";
        }
        cBinaryFileStream stream;
        stream.file(path);
        std::vector<std::uint8_t> buffer(kBlock);
        for (std::size_t block = 0; block < lockedPiece * kBlocksInPiece; ++block) {
            const std::span<const std::uint8_t> view = stream.ReadBlock(buffer);
            ASSERT_EQ(view.size(), kBlock);
            ASSERT_TRUE(std::equal(view.begin(), view.end(), data.begin() + block * kBlock));
        }
        try {
            stream.ReadBlock(buffer);
            ADD_FAILURE() << "the locked piece " << lockedPiece << " was handed out";
        } catch (const platform::RuntimeError& error) {
            EXPECT_NE(error.Number(), 62) << "piece " << lockedPiece;
        }
        UnlockFileEx(locker, 0, static_cast<DWORD>(kPiece), 0, &where);
        CloseHandle(locker);
        const std::span<const std::uint8_t> view = stream.ReadBlock(buffer);
        ASSERT_EQ(view.size(), kBlock);
        EXPECT_TRUE(std::equal(view.begin(), view.end(), data.begin() + lockedPiece * kPiece));
    }
}
#endif

// The helper fills its few pieces and waits; Dispose and destruction end
// it there and mid-read, free the file, and the stream reads again.
TEST(OrderedPieces, DisposeAndDestructionStopTheHelperWhereverItIs) {
    const TempDir dir;
    const Bytes data = RandomBytes(32 * kPiece, 72);
    const std::string path = dir.Write("file.bin", data);
    const std::int16_t freeBefore = platform::FreeFile();
    std::vector<std::uint8_t> buffer(kBlock);
    for (const auto pause : {std::chrono::milliseconds(0), std::chrono::milliseconds(50)}) {
        auto stream = std::make_unique<cBinaryFileStream>();
        stream->file(path);
        stream->ReadBlock(buffer);
        std::this_thread::sleep_for(pause);  // long enough for the helper to wait
        stream->Dispose();
        EXPECT_EQ(platform::FreeFile(), freeBefore);
        stream->file(path);
        for (std::size_t block = 0; block <= 3 * kBlocksInPiece; ++block) {
            const std::span<const std::uint8_t> view = stream->ReadBlock(buffer);
            ASSERT_TRUE(std::equal(view.begin(), view.end(), data.begin() + block * kBlock));
        }
        std::this_thread::sleep_for(pause);
        stream.reset();
        EXPECT_EQ(platform::FreeFile(), freeBefore);
    }
}

// Twenty streams, forty-one threads: read in turns, some destroyed half
// way, the rest sum as the definition does.
TEST(OrderedPieces, ManyStreamsAtOnceEachReadTheirOwnFile) {
    constexpr int kStreams = 20;
    const TempDir dir;
    std::vector<Bytes> contents;
    std::vector<std::unique_ptr<cBinaryFileStream>> streams;
    std::vector<std::uint32_t> sums(kStreams, 0);
    std::vector<int> blocksRead(kStreams, 0);
    for (int i = 0; i < kStreams; ++i) {
        contents.push_back(RandomBytes(4 * kPiece + static_cast<std::size_t>(i) * 10'007, 80 + i));
        streams.push_back(std::make_unique<cBinaryFileStream>());
        streams.back()->file(dir.Write("file" + std::to_string(i) + ".bin", contents.back()));
    }
    const cCRC32 crc;
    std::vector<std::uint8_t> buffer(kBlock);
    for (bool anyLeft = true; anyLeft;) {
        anyLeft = false;
        for (int i = 0; i < kStreams; ++i) {
            if (!streams[i]) {
                continue;
            }
            const std::span<const std::uint8_t> block = streams[i]->ReadBlock(buffer);
            sums[i] = crc.Append(sums[i], block);
            anyLeft = anyLeft || !block.empty();
            if (i % 5 == 4 && ++blocksRead[i] == 40 + i) {
                streams[i].reset();  // mid-file, its helper busy or waiting
            }
        }
    }
    for (int i = 0; i < kStreams; ++i) {
        if (streams[i]) {
            EXPECT_EQ(sums[i], static_cast<std::uint32_t>(crc.GetByteArrayCrc32(contents[i]))) << i;
        }
    }
}

// An interrupt from another thread while the stream is read: every block
// handed out is the file's, the stream stops with the error of a
// cancelled read or reaches its end, and it disposes cleanly.
TEST(OrderedPieces, AnInterruptFromAnotherThreadNeverHandsOutWrongBytes) {
    const TempDir dir;
    const Bytes data = RandomBytes(64 * kPiece, 73);
    const std::string path = dir.Write("file.bin", data);
    for (const auto after : {std::chrono::microseconds(0), std::chrono::microseconds(300)}) {
        cBinaryFileStream stream;
        stream.Interrupt();  // no file: nothing to do, and forgotten with the next file
        stream.file(path);
        std::thread interrupter([&] {
            std::this_thread::sleep_for(after);
            stream.Interrupt();
        });
        const auto [error, offset] = ReadChecking(stream, data);
        // A cancelled read, not a file that ended; or the whole file.
        EXPECT_NE(error, 62) << offset;
        EXPECT_TRUE(error != 0 || offset == data.size()) << offset;
        interrupter.join();
        stream.Dispose();
    }
}

}  // namespace
