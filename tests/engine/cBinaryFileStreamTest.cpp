#include "engine/cBinaryFileStream.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <unistd.h>
#endif

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>

#include "platform/Application.h"
#include "platform/RuntimeError.h"
#include "platform/Utf8Path.h"
#include "tests/support/TempDir.h"

namespace {

using platform::PathFromUtf8;
using platform::RuntimeError;
using testing_support::Bytes;
using testing_support::RandomBytes;
using testing_support::TempDir;

constexpr std::int32_t kBlock = 8192;
constexpr std::uint8_t kUntouched = 0xA5;

// Runs `action`, expecting a runtime error; answers it for inspection.
template <typename Action>
RuntimeError ExpectRuntimeError(Action action) {
    try {
        action();
    } catch (const RuntimeError& error) {
        return error;
    }
    ADD_FAILURE() << "no runtime error was raised";
    return RuntimeError(0, "");
}

std::string StreamSource() {
    return platform::ExecutableName() + ".File";
}

struct ReadCase {
    std::size_t fileSize;
    std::vector<std::int32_t> results;
};

class StreamReads : public ::testing::TestWithParam<ReadCase> {};

TEST_P(StreamReads, HandOutFullBlocksThenTheRestThenZero) {
    const TempDir dir;
    const ReadCase& c = GetParam();
    const Bytes data = RandomBytes(c.fileSize, 3);
    cBinaryFileStream stream;
    stream.file(dir.Write("data.bin", data));
    EXPECT_EQ(stream.Length(), static_cast<std::int64_t>(c.fileSize));

    std::vector<std::uint8_t> buffer(kBlock, kUntouched);
    std::size_t offset = 0;
    for (const std::int32_t expected : c.results) {
        Bytes before = buffer;
        ASSERT_EQ(stream.Read(buffer, kBlock), expected) << "at offset " << offset;
        const auto got = static_cast<std::size_t>(expected);
        EXPECT_TRUE(std::equal(buffer.begin(), buffer.begin() + got, data.begin() + offset));
        // Only the bytes handed out change; the tail keeps the previous block.
        EXPECT_TRUE(std::equal(buffer.begin() + got, buffer.end(), before.begin() + got));
        offset += got;
    }
    EXPECT_EQ(offset, c.fileSize);
    // After the end every further read answers 0; the length still answers.
    EXPECT_EQ(stream.Read(buffer, kBlock), 0);
    EXPECT_EQ(stream.Length(), static_cast<std::int64_t>(c.fileSize));
}

INSTANTIATE_TEST_SUITE_P(Sizes, StreamReads,
                         ::testing::Values(ReadCase{0, {0}}, ReadCase{1, {1, 0}},
                                           ReadCase{8191, {8191, 0}}, ReadCase{8192, {8192, 0}},
                                           ReadCase{8193, {8192, 1, 0}},
                                           ReadCase{16384, {8192, 8192, 0}},
                                           ReadCase{20000, {8192, 8192, 3616, 0}}));

// ReadBlock hands out exactly Read's blocks, small files and large ones
// (read in pieces), with blocks that fit the pieces, straddle them, or are
// larger than one; blocks inside a piece are not copied.
TEST(cBinaryFileStream, ReadBlockHandsOutReadsBlocksInPlaceWhereItCan) {
    const TempDir dir;
    for (const std::size_t fileSize : {std::size_t{20'000}, std::size_t{(1u << 20) + 5'000}}) {
        const std::string path = dir.Write("data.bin", RandomBytes(fileSize, 7));
        for (const std::int32_t blockSize : {1, kBlock, 10'000, 300'000}) {
            cBinaryFileStream byRead, byBlock;
            byRead.file(path);
            byBlock.file(path);
            std::vector<std::uint8_t> buffer(static_cast<std::size_t>(blockSize));
            std::vector<std::uint8_t> scratch(buffer.size());
            std::size_t blocks = 0, inPlace = 0;
            for (;;) {
                const std::int32_t count = byRead.Read(buffer, blockSize);
                const std::span<const std::uint8_t> block = byBlock.ReadBlock(scratch);
                ASSERT_EQ(block.size(), static_cast<std::size_t>(count))
                    << fileSize << " bytes in blocks of " << blockSize << ", block " << blocks;
                ASSERT_TRUE(std::equal(block.begin(), block.end(), buffer.begin()));
                if (count == 0) {
                    break;
                }
                ++blocks;
                inPlace += block.data() != scratch.data();
            }
            if (fileSize > (1u << 20) && blockSize == kBlock) {
                EXPECT_EQ(inPlace, blocks) << "8 KiB blocks lie inside the pieces";
            }
        }
    }
}

TEST(cBinaryFileStream, NeverOpenedStreamReadsAsEmpty) {
    cBinaryFileStream stream;
    std::vector<std::uint8_t> buffer(16);
    EXPECT_EQ(stream.file(), "");
    EXPECT_EQ(stream.Length(), 0);
    EXPECT_EQ(stream.Read(buffer, 16), 0);
    stream.Dispose();
    stream.Dispose();
}

TEST(cBinaryFileStream, NamesThatMatchNoNormalFileRaise53WithTheStreamSource) {
    const TempDir dir;
    const std::string names[] = {
        dir.PathOf("missing.bin"),
        dir.MakeDirectory("folder"),
        dir.WriteHidden("hidden.bin", {1, 2, 3}),
        "",
    };
    for (const std::string& name : names) {
        cBinaryFileStream stream;
        const RuntimeError error = ExpectRuntimeError([&] { stream.file(name); });
        EXPECT_EQ(error.Number(), 53) << name;
        EXPECT_EQ(error.Source(), StreamSource()) << name;
        EXPECT_EQ(error.Description(), "File not found") << name;
        EXPECT_EQ(stream.file(), name);
    }
}

#ifdef _WIN32
TEST(cBinaryFileStream, SystemFileDoesNotMatch) {
    const TempDir dir;
    const std::string path = dir.Write("system.bin", {1});
    SetFileAttributesW(PathFromUtf8(path).c_str(), FILE_ATTRIBUTE_SYSTEM);
    cBinaryFileStream stream;
    EXPECT_EQ(ExpectRuntimeError([&] { stream.file(path); }).Number(), 53);
}
#endif

TEST(cBinaryFileStream, MissingDirectoryRaisesPathNotFoundWithTheStreamSource) {
    const TempDir dir;
    cBinaryFileStream stream;
    const RuntimeError error =
        ExpectRuntimeError([&] { stream.file(dir.PathOf("no-such-dir/file.bin")); });
    EXPECT_EQ(error.Number(), 76);
    EXPECT_EQ(error.Source(), StreamSource());
    EXPECT_EQ(error.Description(), "Path not found");
}

TEST(cBinaryFileStream, FailedAssignmentKeepsTheOldLengthAndOpensNothing) {
    const TempDir dir;
    cBinaryFileStream stream;
    stream.file(dir.Write("first.bin", RandomBytes(100, 1)));
    std::vector<std::uint8_t> buffer(kBlock);
    ASSERT_EQ(stream.Read(buffer, kBlock), 100);

    ExpectRuntimeError([&] { stream.file(dir.PathOf("missing.bin")); });
    EXPECT_EQ(stream.file(), dir.PathOf("missing.bin"));
    EXPECT_EQ(stream.Length(), 100);
    EXPECT_EQ(stream.Read(buffer, kBlock), 0);
}

TEST(cBinaryFileStream, AWildcardName) {
    const TempDir dir;
    dir.Write("match.bin", {1, 2});
    cBinaryFileStream stream;
    const RuntimeError error = ExpectRuntimeError([&] { stream.file(dir.PathOf("*.bin")); });
#ifdef _WIN32
    // The look-up matched, so the open's own error passes, with its source.
    EXPECT_EQ(error.Source(), platform::ExecutableName());
    EXPECT_EQ(error.Number(), 52);
#else
    // POSIX takes the name literally: no file is called that.
    EXPECT_EQ(error.Source(), StreamSource());
    EXPECT_EQ(error.Number(), 53);
#endif
}

TEST(cBinaryFileStream, AssigningAnotherFileMidwayStartsItFromItsFirstByte) {
    const TempDir dir;
    const Bytes second = RandomBytes(5000, 2);
    cBinaryFileStream stream;
    stream.file(dir.Write("first.bin", RandomBytes(20'000, 1)));
    std::vector<std::uint8_t> buffer(kBlock);
    ASSERT_EQ(stream.Read(buffer, kBlock), kBlock);

    stream.file(dir.Write("second.bin", second));
    EXPECT_EQ(stream.Length(), 5000);
    ASSERT_EQ(stream.Read(buffer, kBlock), 5000);
    EXPECT_TRUE(std::equal(second.begin(), second.end(), buffer.begin()));
}

TEST(cBinaryFileStream, DisposeMidFileThenReadRaisesBadFileNumber) {
    const TempDir dir;
    cBinaryFileStream stream;
    stream.file(dir.Write("data.bin", RandomBytes(20'000, 1)));
    std::vector<std::uint8_t> buffer(kBlock);
    ASSERT_EQ(stream.Read(buffer, kBlock), kBlock);
    stream.Dispose();
    stream.Dispose();
    const RuntimeError error = ExpectRuntimeError([&] { stream.Read(buffer, kBlock); });
    EXPECT_EQ(error.Number(), 52);
    EXPECT_EQ(error.Source(), platform::ExecutableName());
}

TEST(cBinaryFileStream, DisposeAfterTheEndThenReadAnswersZero) {
    const TempDir dir;
    cBinaryFileStream stream;
    stream.file(dir.Write("data.bin", RandomBytes(10, 1)));
    std::vector<std::uint8_t> buffer(kBlock);
    ASSERT_EQ(stream.Read(buffer, kBlock), 10);
    stream.Dispose();
    EXPECT_EQ(stream.Read(buffer, kBlock), 0);
}

TEST(cBinaryFileStream, BufferThatDoesNotMatchReadSizeRaisesInvalidArgument) {
    const TempDir dir;
    cBinaryFileStream stream;
    stream.file(dir.Write("data.bin", RandomBytes(10, 1)));
    std::vector<std::uint8_t> buffer(16);
    EXPECT_EQ(ExpectRuntimeError([&] { stream.Read(buffer, 32); }).Number(), 5);
    EXPECT_EQ(ExpectRuntimeError([&] { stream.Read(std::span(buffer).first(0), 0); }).Number(), 5);
    EXPECT_EQ(stream.Read(buffer, 16), 10);
}

TEST(cBinaryFileStream, ReleasingStreamsFreesTheirFileNumbers) {
    const TempDir dir;
    const std::string path = dir.Write("data.bin", RandomBytes(10, 1));
    std::vector<std::unique_ptr<cBinaryFileStream>> streams;
    for (int i = 0; i < 255; ++i) {
        streams.push_back(std::make_unique<cBinaryFileStream>());
        streams.back()->file(path);
    }
    cBinaryFileStream oneTooMany;
    const RuntimeError error = ExpectRuntimeError([&] { oneTooMany.file(path); });
    EXPECT_EQ(error.Number(), 67);
    EXPECT_EQ(error.Description(), "Too many files");

    streams.pop_back();
    oneTooMany.file(path);
    EXPECT_EQ(oneTooMany.Length(), 10);
}

// A stream that has closed its file has given its number up: when another
// stream is handed that number, the first one's release must not close the
// second one's file.
TEST(cBinaryFileStream, ANumberGivenUpIsNotClosedAgainByItsFormerStream) {
    const TempDir dir;
    const std::string shortFile = dir.Write("short.bin", RandomBytes(10, 1));
    const Bytes longData = RandomBytes(3 * kBlock, 2);
    const std::string longFile = dir.Write("long.bin", longData);
    const struct {
        const char* how;
        void (*giveUp)(cBinaryFileStream& stream);
    } ways[] = {
        {"read to the end",
         [](cBinaryFileStream& s) {
             std::vector<std::uint8_t> buffer(kBlock);
             while (s.Read(buffer, kBlock) > 0) {
             }
         }},
        {"disposed mid-file", [](cBinaryFileStream& s) { s.Dispose(); }},
    };
    for (const auto& way : ways) {
        auto first = std::make_unique<cBinaryFileStream>();
        first->file(shortFile);
        way.giveUp(*first);
        cBinaryFileStream second;
        second.file(longFile);  // takes the number the first gave up
        first.reset();
        std::vector<std::uint8_t> buffer(kBlock);
        Bytes read;
        for (std::int32_t n = second.Read(buffer, kBlock); n > 0; n = second.Read(buffer, kBlock)) {
            read.insert(read.end(), buffer.begin(), buffer.begin() + n);
        }
        EXPECT_EQ(read, longData) << way.how;
    }
}

TEST(cBinaryFileStream, NonAsciiFileName) {
    const TempDir dir;
    cBinaryFileStream stream;
    stream.file(dir.Write("Prüfsumme \xE2\x82\xAC \xE6\x96\x87.bin", RandomBytes(42, 5)));
    EXPECT_EQ(stream.Length(), 42);
}

#ifdef _WIN32
TEST(cBinaryFileStream, OthersMayReadButNotWriteTheOpenFile) {
    const TempDir dir;
    const std::string path = dir.Write("shared.bin", RandomBytes(10, 1));
    cBinaryFileStream stream;
    stream.file(path);

    const auto wide = PathFromUtf8(path).wstring();
    const HANDLE reader = CreateFileW(wide.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                      OPEN_EXISTING, 0, nullptr);
    EXPECT_NE(reader, INVALID_HANDLE_VALUE);
    CloseHandle(reader);

    const HANDLE writer =
        CreateFileW(wide.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                    OPEN_EXISTING, 0, nullptr);
    EXPECT_EQ(writer, INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SHARING_VIOLATION));

    stream.Dispose();
    const HANDLE afterClose =
        CreateFileW(wide.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    EXPECT_NE(afterClose, INVALID_HANDLE_VALUE);
    CloseHandle(afterClose);
}
#else
TEST(cBinaryFileStream, FileThatShrinksWhileOpenRaisesInputPastEnd) {
    const TempDir dir;
    const std::string path = dir.Write("shrinking.bin", RandomBytes(20'000, 1));
    cBinaryFileStream stream;
    stream.file(path);
    std::vector<std::uint8_t> buffer(kBlock);
    ASSERT_EQ(stream.Read(buffer, kBlock), kBlock);
    ASSERT_EQ(truncate(path.c_str(), 10'000), 0);

    const RuntimeError error = ExpectRuntimeError([&] { stream.Read(buffer, kBlock); });
    EXPECT_EQ(error.Number(), 62);
    EXPECT_EQ(error.Description(), "Input past end of file");
}
#endif

#ifndef _WIN32
// (On Windows no other program may write the file while it is open.)
// A file of 1 MiB or more is read from the system in 256 KiB pieces. Cut
// beyond the piece in hand, it raises 62 at the Read that reaches its new
// end, as block by block; cut inside it, the piece's bytes, already read,
// are handed out first.
TEST(cBinaryFileStream, ALargeFileCutWhileOpenRaises62WhereItsPiecesEnd) {
    const TempDir dir;
    const Bytes data = RandomBytes(4u << 20, 41);
    const struct {
        std::uintmax_t cutTo;
        int blocksBefore62;
    } cases[] = {{2u << 20, 256}, {100'000, 32}};
    for (const auto& c : cases) {
        const std::string path = dir.Write("large.bin", data);
        cBinaryFileStream stream;
        stream.file(path);
        std::vector<std::uint8_t> buffer(kBlock);
        ASSERT_EQ(stream.Read(buffer, kBlock), kBlock);
        std::filesystem::resize_file(PathFromUtf8(path), c.cutTo);
        for (int block = 1; block < c.blocksBefore62; ++block) {
            // Read and ReadBlock in turn: the same blocks, the same error.
            if (block % 2 == 0) {
                ASSERT_EQ(stream.Read(buffer, kBlock), kBlock) << block;
                ASSERT_TRUE(
                    std::equal(buffer.begin(), buffer.end(), data.begin() + block * kBlock));
            } else {
                const std::span<const std::uint8_t> view = stream.ReadBlock(buffer);
                ASSERT_EQ(view.size(), std::size_t{kBlock}) << block;
                ASSERT_TRUE(std::equal(view.begin(), view.end(), data.begin() + block * kBlock));
            }
        }
        EXPECT_EQ(ExpectRuntimeError([&] { stream.ReadBlock(buffer); }).Number(), 62)
            << "cut to " << c.cutTo;
    }
}
#endif

}  // namespace
