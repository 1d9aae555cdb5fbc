// Many streams at once on several threads: opened, read, interrupted from
// yet another thread, disposed half way and opened again, their files cut
// and grown while they are read. Run under the thread sanitizer too.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "engine/cBinaryFileStream.h"
#include "engine/cCRC32.h"
#include "platform/FileServices.h"
#include "platform/RuntimeError.h"
#include "platform/Utf8Path.h"
#include "tests/support/TempDir.h"

namespace {

using testing_support::Bytes;
using testing_support::RandomBytes;
using testing_support::TempDir;

constexpr std::size_t kPiece = 256 * 1024;
constexpr std::int32_t kInputPastEnd = 62;

enum class Round { ReadToTheEnd, Interrupted, DisposedHalfWay, CutAndGrown };

// Reads `stream` until it ends, raises or has handed out `stopAfter`
// bytes, appending them to `out`; answers the error number met, 0 if none.
std::int32_t ReadInto(cBinaryFileStream& stream, std::size_t block, std::size_t stopAfter,
                      Bytes& out) {
    std::vector<std::uint8_t> buffer(block);
    try {
        for (std::span<const std::uint8_t> view;
             out.size() < stopAfter && !(view = stream.ReadBlock(buffer)).empty();) {
            out.insert(out.end(), view.begin(), view.end());
        }
    } catch (const platform::RuntimeError& error) {
        return error.Number();
    }
    return 0;
}

bool IsPrefixOf(const Bytes& part, const Bytes& whole) {
    return part.size() <= whole.size() && std::equal(part.begin(), part.end(), whole.begin());
}

// What a reader going through the file in order may have met while the
// file changed from `before` to `after`: the bytes of `before` up to some
// place, and those of `after` from there.
bool IsBeforeThenAfter(const Bytes& out, const Bytes& before, const Bytes& after) {
    const auto [differs, unused] = std::mismatch(out.begin(), out.end(), before.begin());
    const auto at = differs - out.begin();
    return out.size() <= after.size() && std::equal(differs, out.end(), after.begin() + at);
}

void RunRound(const std::string& path, const Bytes& data, Round round, std::size_t block) {
    cBinaryFileStream stream;
    stream.file(path);
    Bytes out;
    switch (round) {
        case Round::ReadToTheEnd: {
            EXPECT_EQ(ReadInto(stream, block, data.size(), out), 0);
            EXPECT_TRUE(out == data);
            break;
        }
        case Round::Interrupted: {
            std::thread interrupter([&] {
                std::this_thread::sleep_for(std::chrono::microseconds(200));
                stream.Interrupt();
            });
            const std::int32_t error = ReadInto(stream, block, data.size(), out);
            interrupter.join();
            EXPECT_NE(error, kInputPastEnd);
            EXPECT_TRUE(error != 0 ? IsPrefixOf(out, data) : out == data);
            break;
        }
        case Round::DisposedHalfWay: {
            EXPECT_EQ(ReadInto(stream, block, data.size() / 2, out), 0);
            EXPECT_TRUE(IsPrefixOf(out, data));
            stream.Dispose();
            stream.file(path);
            out.clear();
            EXPECT_EQ(ReadInto(stream, block, data.size(), out), 0);
            EXPECT_TRUE(out == data);
            break;
        }
        case Round::CutAndGrown: {
            // Cut to a third, then grown back with zeros: the bytes met in
            // order, then 62 where the file ended, or its end.
            EXPECT_EQ(ReadInto(stream, block, kPiece, out), 0);
            std::filesystem::resize_file(platform::PathFromUtf8(path), data.size() / 3);
            std::filesystem::resize_file(platform::PathFromUtf8(path), data.size() + 5);
            Bytes now(data.begin(), data.begin() + static_cast<long>(data.size() / 3));
            now.resize(data.size() + 5, 0);
            const std::int32_t error = ReadInto(stream, block, data.size(), out);
            EXPECT_TRUE(error == 0 || error == kInputPastEnd) << error;
            EXPECT_TRUE(IsBeforeThenAfter(out, data, now));
            EXPECT_TRUE(error != 0 || out.size() == data.size());
            break;
        }
    }
}

TEST(StreamStress, ManyStreamsOnSeveralThreadsReadInterruptedDisposedAndCut) {
    constexpr int kThreads = 4;
    constexpr int kRounds = 8;
    const TempDir dir;
    const std::int16_t freeBefore = platform::FreeFile();
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            const Bytes data =
                RandomBytes(5 * kPiece + 4099 * static_cast<std::size_t>(t), 200 + t);
            const std::string path = dir.Write("stress" + std::to_string(t) + ".bin", data);
            for (int r = 0; r < kRounds; ++r) {
                auto round = static_cast<Round>((r + t) % 4);
#ifdef _WIN32
                if (round == Round::CutAndGrown) {
                    round = Round::ReadToTheEnd;  // no other program may write it while open
                }
#endif
                const std::size_t block = r % 2 == 0 ? 8192 : 10000 + static_cast<std::size_t>(t);
                RunRound(path, data, round, block);
                dir.Write("stress" + std::to_string(t) + ".bin", data);
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    EXPECT_EQ(platform::FreeFile(), freeBefore);
}

}  // namespace
