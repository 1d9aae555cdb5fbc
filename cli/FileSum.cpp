#include "cli/FileSum.h"

#include <exception>
#include <thread>

#include "platform/RuntimeError.h"

namespace cli {
namespace {

constexpr std::size_t kPiece = std::size_t{1} << 20;
// Below this a second thread costs more than it saves.
constexpr std::int64_t kHalvesFrom = std::int64_t{32} << 20;

// The bytes of [begin, end) (fewer if the file ends first) and the offset
// after the last one read.
struct Range {
    std::uint32_t crc = 0;
    std::int64_t next = 0;
};

Range SumRange(platform::SequentialFile& file, const cCRC32& crc, std::vector<std::uint8_t>& buffer,
               std::int64_t begin, std::int64_t end) {
    Range range{0, begin};
    while (end < 0 || range.next < end) {
        std::span<std::uint8_t> piece(buffer);
        if (end >= 0) {
            piece = piece.first(
                static_cast<std::size_t>(std::min<std::int64_t>(end - range.next, kPiece)));
        }
        const std::size_t got = file.ReadAt(piece, range.next);
        if (got == 0) {
            break;
        }
        range.crc = crc.Append(range.crc, piece.first(got));
        range.next += static_cast<std::int64_t>(got);
    }
    return range;
}

}  // namespace

FileSum FileSummer::Sum(platform::SequentialFile& file) {
    buffer_.resize(kPiece);
    const std::int64_t size = file.SizeHint();
    return size >= kHalvesFrom ? SumInHalves(file, size) : SumInOnePass(file);
}

FileSum FileSummer::SumInOnePass(platform::SequentialFile& file) {
    FileSum sum;
    for (std::size_t got = file.Read(buffer_); got > 0; got = file.Read(buffer_)) {
        sum.crc = crc_.Append(sum.crc, std::span(buffer_).first(got));
        sum.length += static_cast<std::int64_t>(got);
    }
    return sum;
}

// The first half here, the second on a helper thread, then whatever the
// file grew by since its size was taken. A file that shrank reads as the
// bytes it still has; one that shrank and grew again between the halves
// (a gap in what was read) is an error, never a wrong sum.
FileSum FileSummer::SumInHalves(platform::SequentialFile& file, std::int64_t size) {
    const std::int64_t half = size / 2;
    Range second;
    std::exception_ptr secondFailed;
    // The helper reads through a handle of its own, so that on Windows its
    // reads run beside this thread's rather than after them.
    platform::SequentialFile helperFile = file.AnotherReader();
    std::thread helper([&] {
        try {
            std::vector<std::uint8_t> buffer(kPiece);
            second = SumRange(helperFile, crc_, buffer, half, size);
        } catch (...) {
            secondFailed = std::current_exception();
        }
    });
    Range first;
    try {
        first = SumRange(file, crc_, buffer_, 0, half);
    } catch (...) {
        helper.join();
        throw;
    }
    helper.join();
    if (secondFailed) {
        std::rethrow_exception(secondFailed);
    }
    const Range rest = SumRange(file, crc_, buffer_, second.next, -1);
    if (first.next < half) {
        if (rest.next > half) {
            platform::RaiseError(platform::errors::InputPastEndOfFile, "crc32check",
                                 "the file changed while it was read");
        }
        return {first.crc, first.next};
    }
    FileSum sum;
    sum.crc =
        cCRC32::Combine(first.crc, second.crc, static_cast<std::uint64_t>(second.next - half));
    sum.crc =
        cCRC32::Combine(sum.crc, rest.crc, static_cast<std::uint64_t>(rest.next - second.next));
    sum.length = rest.next;
    return sum;
}

}  // namespace cli
