#include "cli/FileSum.h"

#include <algorithm>
#include <limits>
#include <memory>

#include "cli/ReadCounts.h"
#include "engine/OrderedPieces.h"
#include "platform/Buffers.h"

namespace cli {
namespace {

constexpr std::size_t kReadBytes = std::size_t{256} << 10;

// The caller reads through the file it opened, the helper through a handle
// of its own on the same file (Windows runs the reads of one synchronous
// handle one after another). Offsets count from `start`.
TwoReaderSource SourceOf(platform::SequentialFile& file, std::int64_t start) {
    return TwoReaderSource(
        [&file, start](std::span<std::uint8_t> buffer, std::int64_t offset) {
            return file.ReadAt(buffer, start + offset);
        },
        [&file, start]() -> TwoReaderSource::Reader {
            auto reader = std::make_shared<platform::SequentialFile>(file.AnotherReader());
            return [reader, start](std::span<std::uint8_t> buffer, std::int64_t offset) {
                return reader->ReadAt(buffer, start + offset);
            };
        });
}

}  // namespace

FileSum FileSummer::Sum(platform::SequentialFile& file) {
    platform::SizeBuffer(buffer_, kReadBytes);
    const std::int64_t size = file.SizeHint();
    if (!file.ReadableInPieces() || size < kReadInPiecesFrom) {
        return SumInOnePass(file);
    }
    FileSum sum = SumInPieces(file, 0, size);
    SumTheRest(file, sum);
    return sum;
}

// As a whole file is read: in pieces on two threads where the range is
// large, straight where it is small; never past the range.
FileSum FileSummer::SumRange(platform::SequentialFile& file, std::int64_t start,
                             std::int64_t length) {
    platform::SizeBuffer(buffer_, kReadBytes);
    return length >= kReadInPiecesFrom ? SumInPieces(file, start, length)
                                       : SumStraight(file, start, length);
}

FileSum FileSummer::SumInOnePass(platform::SequentialFile& file) {
    FileSum sum;
    for (std::size_t got = Read(file); got > 0; got = Read(file)) {
        Add(sum, std::span(buffer_).first(got));
    }
    return sum;
}

// The pieces of the size the file had when it was opened, in order (Sum
// then reads whatever it grew by since). A piece is summed as it was when
// it was read, and pieces are read ahead, a few at most: a file rewritten
// while it is read sums as its pieces were then, as with any reader that
// reads ahead. A piece that comes short means the file was cut: the pieces
// after it are dropped and reading goes on from the cut, so that a file
// cut (and maybe grown again) while it is read never sums a gap.
//
// Whoever reads a piece sums it too; the pieces' sums are combined here.
FileSum FileSummer::SumInPieces(platform::SequentialFile& file, std::int64_t start,
                                std::int64_t size) {
    if (gate_ != nullptr && !gate_->TryExtraReader()) {
        return SumStraight(file, start, size);  // one reader: the pieces in order
    }
    struct Ended {
        ReaderGate* gate;
        ~Ended() {
            if (gate != nullptr) {
                gate->EndExtraReader();
            }
        }
    } ended{gate_};
    TwoReaderSource source = SourceOf(file, start);
    const cCRC32::LengthShift afterAFullPiece(kPieceBytes);
    FileSum sum;
    {
        OrderedPieces pieces(
            source, size, kPieceBytes,
            [this](std::span<const std::uint8_t> bytes) { return crc_.Append(0, bytes); });
        for (std::int64_t index = 0; sum.length < size; ++index) {
            const OrderedPieces::Piece piece = pieces.Take(index);
            sum.crc = piece.bytes.size() == kPieceBytes
                          ? afterAFullPiece.Combine(sum.crc, piece.digest)
                          : cCRC32::Combine(sum.crc, piece.digest, piece.bytes.size());
            sum.length += std::ssize(piece.bytes);
            ProcessReadCounts().bytes.fetch_add(std::ssize(piece.bytes), std::memory_order_relaxed);
            if (piece.bytes.size() < kPieceBytes) {
                break;  // the file's end, as it was opened or since cut
            }
        }
    }
    return sum;
}

FileSum FileSummer::SumStraight(platform::SequentialFile& file, std::int64_t start,
                                std::int64_t size) {
    FileSum sum;
    while (sum.length < size) {
        const auto most = static_cast<std::size_t>(
            std::min<std::int64_t>(size - sum.length, std::ssize(buffer_)));
        const std::size_t got = ReadAt(file, start + sum.length, most);
        if (got == 0) {
            break;
        }
        Add(sum, std::span(buffer_).first(got));
    }
    return sum;
}

std::vector<FileSum> FileSummer::SumInParts(platform::SequentialFile& file, std::int64_t partSize) {
    platform::SizeBuffer(buffer_, kReadBytes);
    std::vector<FileSum> parts(1);
    for (std::size_t got; (got = Read(file)) > 0;) {
        for (std::span<const std::uint8_t> rest = std::span(buffer_).first(got); !rest.empty();) {
            if (parts.back().length == partSize) {
                parts.emplace_back();
            }
            const auto take = static_cast<std::size_t>(
                std::min<std::int64_t>(partSize - parts.back().length, std::ssize(rest)));
            Add(parts.back(), rest.first(take));
            rest = rest.subspan(take);
        }
    }
    return parts;
}

void FileSummer::SumTheRest(platform::SequentialFile& file, FileSum& sum) {
    for (std::size_t got;
         (got = ReadAt(file, sum.length, std::numeric_limits<std::size_t>::max())) > 0;) {
        Add(sum, std::span(buffer_).first(got));
    }
}

void FileSummer::Add(FileSum& sum, std::span<const std::uint8_t> bytes) {
    sum.crc = crc_.Append(sum.crc, bytes);
    sum.length += std::ssize(bytes);
    ProcessReadCounts().bytes.fetch_add(std::ssize(bytes), std::memory_order_relaxed);
}

std::size_t FileSummer::Read(platform::SequentialFile& file) {
    if (gate_ != nullptr) {
        gate_->Pace();
    }
    return file.Read(buffer_);
}

std::size_t FileSummer::ReadAt(platform::SequentialFile& file, std::int64_t offset,
                               std::size_t most) {
    if (gate_ != nullptr) {
        gate_->Pace();
    }
    return file.ReadAt(std::span(buffer_).first(std::min(most, buffer_.size())), offset);
}

}  // namespace cli
