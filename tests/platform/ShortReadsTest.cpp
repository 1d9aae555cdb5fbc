// However few bytes each system call brings, the platform's readers go on
// until the buffer is full or the file ends: from the read point, at an
// offset, and through a piece reader's handle of its own.

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <vector>

#ifdef _WIN32
#include "platform/win32/SystemReads.h"
#else
#include <cerrno>

#include "platform/posix/SystemReads.h"
#endif

#include "platform/FileServices.h"
#include "platform/PieceReader.h"
#include "platform/RuntimeError.h"
#include "tests/support/ShortReads.h"
#include "tests/support/TempDir.h"

namespace {

using platform::native::CurrentSystemReads;
using testing_support::Bytes;

// Reads into `buffer` from `offset`; a reader from the read point reads
// from where the reads before it ended, which the test makes `offset`.
using Reader = std::size_t (*)(std::int16_t fileNumber, std::span<std::uint8_t> buffer,
                               std::int64_t offset);

struct NamedReader {
    const char* what;
    Reader read;
};

const NamedReader kReaders[] = {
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

TEST(ShortReads, ReadersFillTheBufferUntilTheFileEnds) {
    // Each read starts where the one before ended, in a file of 1000 bytes.
    const struct {
        std::size_t asked;
        std::size_t placed;
    } reads[] = {{333, 333}, {600, 600}, {600, 67}, {10, 0}};
    constexpr std::size_t kMostPerCall = 7;
    const Bytes data = testing_support::RandomBytes(1000, 71);
    const testing_support::TempDir dir;
    const std::string path = dir.Write("data.bin", data);
    for (const auto& reader : kReaders) {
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

#ifdef _WIN32
BOOL WINAPI FailedReadFile(HANDLE, LPVOID, DWORD, LPDWORD, LPOVERLAPPED) {
    SetLastError(ERROR_CRC);
    return FALSE;
}
#endif

// Every call fails as a failing device makes it fail, while one lives.
class FailingReads {
public:
    FailingReads() : before_(CurrentSystemReads()) {
#ifdef _WIN32
        CurrentSystemReads() = {&FailedReadFile};
#else
        CurrentSystemReads() = {[](int, void*, std::size_t) -> ssize_t {
                                    errno = EIO;
                                    return -1;
                                },
                                [](int, void*, std::size_t, off_t) -> ssize_t {
                                    errno = EIO;
                                    return -1;
                                }};
#endif
    }
    ~FailingReads() {
        CurrentSystemReads() = before_;
    }

private:
    platform::native::SystemReads before_;
};

// A read that fails raises the same error through every reader, so that a
// check shows the same error whichever thread met it.
TEST(ShortReads, AFailedReadRaisesTheSameErrorThroughEveryReader) {
    const testing_support::TempDir dir;
    const std::string path = dir.Write("data.bin", testing_support::RandomBytes(1000, 72));
    std::vector<platform::RuntimeError> raised;
    for (const auto& reader : kReaders) {
        const std::int16_t number = platform::OpenBinaryReadOnFreeNumber(path);
        {
            const FailingReads failing;
            Bytes buffer(100);
            try {
                reader.read(number, buffer, 0);
                ADD_FAILURE() << reader.what << " raised nothing";
            } catch (const platform::RuntimeError& error) {
                raised.push_back(error);
            }
        }
        platform::CloseFile(number);
    }
    ASSERT_EQ(raised.size(), std::size(kReaders));
    for (std::size_t i = 1; i < raised.size(); ++i) {
        EXPECT_EQ(raised[i].Number(), raised[0].Number()) << kReaders[i].what;
        EXPECT_EQ(raised[i].Source(), raised[0].Source()) << kReaders[i].what;
        EXPECT_EQ(raised[i].Description(), raised[0].Description()) << kReaders[i].what;
    }
}

}  // namespace
