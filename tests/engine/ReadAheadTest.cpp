// What only a stream with a reading thread of its own can get wrong: an
// error met ahead of the caller, stopping the thread while it waits or
// reads, many streams and threads at once, an interrupt from another thread.

#include "engine/ReadAhead.h"

#ifdef _WIN32
#include <windows.h>
#endif

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <future>
#include <mutex>
#include <filesystem>
#include <memory>
#include <thread>
#include <vector>

#include "engine/cBinaryFileStream.h"
#include "engine/cCRC32.h"
#include "platform/FileServices.h"
#include "platform/RuntimeError.h"
#include "tests/support/TempDir.h"

namespace {

using testing_support::Bytes;
using testing_support::RandomBytes;
using testing_support::TempDir;

constexpr std::size_t kBlock = 8192;
constexpr std::size_t kPiece = 256 * 1024;
constexpr std::size_t kBlocksInPiece = kPiece / kBlock;

// Reads `count` blocks and checks each against `data` from block `first`.
void ExpectBlocks(cBinaryFileStream& stream, const Bytes& data, std::size_t first,
                  std::size_t count) {
    std::vector<std::uint8_t> buffer(kBlock);
    for (std::size_t block = first; block < first + count; ++block) {
        const std::span<const std::uint8_t> view = stream.ReadBlock(buffer);
        ASSERT_EQ(view.size(), kBlock) << block;
        ASSERT_TRUE(std::equal(view.begin(), view.end(), data.begin() + block * kBlock)) << block;
    }
}

// A source of bytes for the reading thread that fails, or holds back, the
// piece at one offset and counts what it was asked for.
class FakeSource {
public:
    explicit FakeSource(const Bytes& data) : data_(data) {}

    void FailAt(std::int64_t offset) { failAt_ = offset; }
    void HoldAt(std::int64_t offset) { holdAt_ = offset; }
    void Release() {
        {
            const std::lock_guard hold(lock_);
            released_ = true;
        }
        release_.notify_all();
    }
    // True once the thread has asked for the bytes at `offset`.
    bool Asked(std::int64_t offset) const { return lastAsked_.load() >= offset; }

    ReadAhead::ReadAt Reader() {
        return [this](std::span<std::uint8_t> buffer, std::int64_t offset) {
            lastAsked_.store(offset);
            if (offset == failAt_) {
                platform::RaiseError(57, "test source", "the device failed");
            }
            if (offset == holdAt_) {
                std::unique_lock hold(lock_);
                release_.wait(hold, [this] { return released_; });
            }
            const auto count =
                std::min(buffer.size(), data_.size() - static_cast<std::size_t>(offset));
            std::copy_n(data_.begin() + offset, count, buffer.begin());
            return count;
        };
    }

private:
    const Bytes& data_;
    std::int64_t failAt_ = -1;
    std::int64_t holdAt_ = -1;
    std::atomic<std::int64_t> lastAsked_{-1};
    std::mutex lock_;
    std::condition_variable release_;
    bool released_ = false;
};

bool HoldsPiece(std::span<const std::uint8_t> piece, const Bytes& data, std::int64_t index) {
    const auto from = data.begin() + index * static_cast<std::int64_t>(kPiece);
    return piece.size() == kPiece && std::equal(piece.begin(), piece.end(), from);
}

// The thread meets the error on piece 1 or 3 while the caller is still
// before it: the pieces before come whole, the error comes with its piece.
TEST(ReadAhead, AnErrorMetAheadRaisesWhenItsPieceIsTaken) {
    const Bytes data = RandomBytes(12 * kPiece, 74);
    for (const std::int64_t failing : {1, 3}) {
        FakeSource source(data);
        source.FailAt(failing * static_cast<std::int64_t>(kPiece));
        ReadAhead reader(source.Reader(), std::ssize(data), kPiece);
        while (!source.Asked(failing * static_cast<std::int64_t>(kPiece))) {
            std::this_thread::yield();
        }
        for (std::int64_t index = 1; index < failing; index += 2) {
            EXPECT_TRUE(HoldsPiece(reader.Take(index), data, index)) << index;
        }
        for (int attempt = 1; attempt <= 2; ++attempt) {  // tried again: the same error
            try {
                reader.Take(failing);
                ADD_FAILURE() << "no error at piece " << failing << ", attempt " << attempt;
            } catch (const platform::RuntimeError& error) {
                EXPECT_EQ(error.Number(), 57);
                EXPECT_EQ(error.Source(), "test source");
            }
        }
    }
}

// A caller waiting for a piece the source holds back is freed by an
// interrupt from another thread, with the error of a cancelled read; the
// thread still stops once its read ends.
TEST(ReadAhead, AnInterruptFreesACallerWaitingForAPiece) {
    const Bytes data = RandomBytes(8 * kPiece, 75);
    FakeSource source(data);
    source.HoldAt(3 * static_cast<std::int64_t>(kPiece));
    auto reader = std::make_unique<ReadAhead>(source.Reader(), std::ssize(data), kPiece);
    EXPECT_TRUE(HoldsPiece(reader->Take(1), data, 1));
    std::thread interrupter([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        reader->Interrupt();
    });
    try {
        reader->Take(3);
        ADD_FAILURE() << "the held piece was handed out";
    } catch (const platform::RuntimeError& error) {
        EXPECT_NE(error.Number(), 62);
    }
    interrupter.join();
    source.Release();
    reader.reset();
}

#ifdef _WIN32
// Stopping the reader while its read waits on something that never comes
// (a pipe nobody writes to) cancels that read instead of waiting forever.
TEST(ReadAhead, StoppingCancelsAReadTheThreadIsBlockedIn) {
    HANDLE readEnd = nullptr;
    HANDLE writeEnd = nullptr;
    ASSERT_TRUE(CreatePipe(&readEnd, &writeEnd, nullptr, 0));
    std::atomic<bool> reading{false};
    auto reader = std::make_unique<ReadAhead>(
        [&](std::span<std::uint8_t> buffer, std::int64_t) -> std::size_t {
            reading = true;
            DWORD got = 0;
            if (!ReadFile(readEnd, buffer.data(), 1, &got, nullptr)) {
                platform::RaiseError(75, "test pipe", "cancelled");
            }
            return got;
        },
        std::int64_t{4} * kPiece, kPiece);
    while (!reading) {
        Sleep(1);
    }
    Sleep(20);  // into the read
    auto stopped = std::async(std::launch::async, [&] { reader.reset(); });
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

std::int32_t ErrorOfNextBlock(cBinaryFileStream& stream) {
    std::vector<std::uint8_t> buffer(kBlock);
    try {
        stream.ReadBlock(buffer);
    } catch (const platform::RuntimeError& error) {
        return error.Number();
    }
    return 0;
}

// Another program's lock on one piece: reading it fails, on whichever
// thread reads it, and the caller learns so at the first block of that
// piece, after every block before it.
TEST(ReadAhead, AnErrorReadingAPieceAheadRaisesAtTheReadThatReachesIt) {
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
        {
            cBinaryFileStream stream;
            stream.file(path);
            ExpectBlocks(stream, data, 0, lockedPiece * kBlocksInPiece);
            const std::int32_t error = ErrorOfNextBlock(stream);
            EXPECT_NE(error, 0) << "piece " << lockedPiece;
            EXPECT_NE(error, 62) << "piece " << lockedPiece;
        }
        UnlockFileEx(locker, 0, static_cast<DWORD>(kPiece), 0, &where);
        CloseHandle(locker);
    }
}
#endif

// The reading thread fills its few pieces and waits; Dispose and
// destruction end it there and mid-read, free the file, and the stream
// reads again.
TEST(ReadAhead, DisposeAndDestructionStopTheReaderWhereverItIs) {
    const TempDir dir;
    const Bytes data = RandomBytes(32 * kPiece, 72);
    const std::string path = dir.Write("file.bin", data);
    const std::int16_t freeBefore = platform::FreeFile();
    for (const auto pause : {std::chrono::milliseconds(0), std::chrono::milliseconds(50)}) {
        auto stream = std::make_unique<cBinaryFileStream>();
        stream->file(path);
        ExpectBlocks(*stream, data, 0, 1);
        std::this_thread::sleep_for(pause);  // long enough for the reader to wait
        stream->Dispose();
        EXPECT_EQ(platform::FreeFile(), freeBefore);
        stream->file(path);
        ExpectBlocks(*stream, data, 0, 3 * kBlocksInPiece + 1);
        std::this_thread::sleep_for(pause);
        stream.reset();
        EXPECT_EQ(platform::FreeFile(), freeBefore);
    }
}

// Twenty streams, forty-one threads: read in turns, some destroyed half
// way, the rest sum as the definition does.
TEST(ReadAhead, ManyStreamsAtOnceEachReadTheirOwnFile) {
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
                streams[i].reset();  // mid-file, its reader busy or waiting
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
TEST(ReadAhead, AnInterruptFromAnotherThreadNeverHandsOutWrongBytes) {
    const TempDir dir;
    const Bytes data = RandomBytes(64 * kPiece, 73);
    const std::string path = dir.Write("file.bin", data);
    for (const auto after : {std::chrono::microseconds(0), std::chrono::microseconds(300)}) {
        cBinaryFileStream stream;
        stream.Interrupt();  // no file: nothing to do
        stream.file(path);
        std::thread interrupter([&] {
            std::this_thread::sleep_for(after);
            stream.Interrupt();
        });
        std::vector<std::uint8_t> buffer(kBlock);
        std::size_t offset = 0;
        try {
            for (std::span<const std::uint8_t> view; !(view = stream.ReadBlock(buffer)).empty();) {
                ASSERT_TRUE(std::equal(view.begin(), view.end(), data.begin() + offset)) << offset;
                offset += view.size();
            }
            EXPECT_EQ(offset, data.size());
        } catch (const platform::RuntimeError& error) {
            EXPECT_NE(error.Number(), 62) << offset;  // a cancelled read, not a file that ended
        }
        interrupter.join();
        stream.Dispose();
    }
}

}  // namespace
