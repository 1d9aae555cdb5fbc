// However few bytes each system call brings, the platform's readers go on
// until the buffer is full or the file ends: from the read point, at an
// offset, and through a piece reader's handle of its own.

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/FileServices.h"
#include "platform/PieceReader.h"
#include "tests/support/ShortReads.h"
#include "tests/support/TempDir.h"

namespace {

using testing_support::Bytes;

// Reads into `buffer` from `offset`; a reader from the read point reads
// from where the reads before it ended, which the test makes `offset`.
using Reader = std::size_t (*)(std::int16_t fileNumber, std::span<std::uint8_t> buffer,
                               std::int64_t offset);

TEST(ShortReads, ReadersFillTheBufferUntilTheFileEnds) {
    const struct {
        const char* what;
        Reader read;
    } readers[] = {
        {"ReadFromFile", [](std::int16_t number, std::span<std::uint8_t> buffer,
                            std::int64_t) { return platform::ReadFromFile(number, buffer); }},
        {"ReadFromFileAt",
         [](std::int16_t number, std::span<std::uint8_t> buffer, std::int64_t offset) {
             return platform::ReadFromFileAt(number, buffer, offset);
         }},
        {"PieceReader::ReadAt",
         [](std::int16_t number, std::span<std::uint8_t> buffer, std::int64_t offset) {
             return platform::PieceReader(number).ReadAt(buffer, offset);
         }},
    };
    // Each read starts where the one before ended, in a file of 1000 bytes.
    const struct {
        std::size_t asked;
        std::size_t placed;
    } reads[] = {{333, 333}, {600, 600}, {600, 67}, {10, 0}};
    constexpr std::size_t kMostPerCall = 7;
    const Bytes data = testing_support::RandomBytes(1000, 71);
    const testing_support::TempDir dir;
    const std::string path = dir.Write("data.bin", data);
    for (const auto& reader : readers) {
        const std::int16_t number = platform::OpenBinaryReadOnFreeNumber(path);
        const testing_support::ShortReads shortReads(kMostPerCall);
        std::size_t offset = 0;
        for (const auto& read : reads) {
            Bytes buffer(read.asked);
            const std::size_t placed =
                reader.read(number, buffer, static_cast<std::int64_t>(offset));
            EXPECT_EQ(placed, read.placed) << reader.what << " at " << offset;
            const auto from = static_cast<std::ptrdiff_t>(offset);
            const auto checked = static_cast<std::ptrdiff_t>(std::min(placed, read.placed));
            EXPECT_TRUE(std::equal(buffer.begin(), buffer.begin() + checked, data.begin() + from))
                << reader.what << " at " << offset;
            offset += read.placed;
        }
        EXPECT_GE(shortReads.Requests().size(), data.size() / kMostPerCall)
            << reader.what << ": the reads did not go through the system's read calls";
        platform::CloseFile(number);
    }
}

}  // namespace
