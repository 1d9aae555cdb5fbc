#include "cli/FileSum.h"

#include <memory>

#include "cli/ReadCounts.h"
#include "engine/OrderedPieces.h"
#include "platform/Buffers.h"

namespace cli {
namespace {

constexpr std::size_t kReadBytes = std::size_t{256} << 10;

// The caller reads through the file it opened, the helper through a handle
// of its own on the same file (Windows runs the reads of one synchronous
// handle one after another).
TwoReaderSource SourceOf(platform::SequentialFile& file) {
    return TwoReaderSource(
        [&file](std::span<std::uint8_t> buffer, std::int64_t offset) {
            return file.ReadAt(buffer, offset);
        },
        [&file]() -> TwoReaderSource::Reader {
            auto reader = std::make_shared<platform::SequentialFile>(file.AnotherReader());
            return [reader](std::span<std::uint8_t> buffer, std::int64_t offset) {
                return reader->ReadAt(buffer, offset);
            };
        });
}

}  // namespace

FileSum FileSummer::Sum(platform::SequentialFile& file) {
    platform::SizeBuffer(buffer_, kReadBytes);
    const std::int64_t size = file.SizeHint();
    return file.ReadableInPieces() && size >= kReadInPiecesFrom ? SumInPieces(file, size)
                                                                : SumInOnePass(file);
}

FileSum FileSummer::SumInOnePass(platform::SequentialFile& file) {
    FileSum sum;
    for (std::size_t got = Read(file); got > 0; got = Read(file)) {
        sum.crc = crc_.Append(sum.crc, std::span(buffer_).first(got));
        sum.length += static_cast<std::int64_t>(got);
        ProcessReadCounts().bytes.fetch_add(static_cast<std::int64_t>(got),
                                            std::memory_order_relaxed);
    }
    return sum;
}

// The pieces of the size the file had when it was opened, in order, then
// whatever it grew by since. A piece is summed as it was when it was read,
// and pieces are read ahead, a few at most: a file rewritten while it is
// read sums as its pieces were then, as with any reader that reads ahead.
// A piece that comes short means the file was cut: the pieces after it are
// dropped and reading goes on from the cut, so that a file cut (and maybe
// grown again) while it is read never sums a gap.
//
// Whoever reads a piece sums it too; the pieces' sums are combined here.
FileSum FileSummer::SumInPieces(platform::SequentialFile& file, std::int64_t size) {
    if (gate_ != nullptr && !gate_->TryExtraReader()) {
        FileSum sum;
        SumTheRest(file, sum);  // one reader: the pieces in order, from the start
        return sum;
    }
    struct Ended {
        ReaderGate* gate;
        ~Ended() {
            if (gate != nullptr) {
                gate->EndExtraReader();
            }
        }
    } ended{gate_};
    TwoReaderSource source = SourceOf(file);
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
    SumTheRest(file, sum);
    return sum;
}

std::size_t FileSummer::Read(platform::SequentialFile& file) {
    if (gate_ != nullptr) {
        gate_->Pace();
    }
    return file.Read(buffer_);
}

std::size_t FileSummer::ReadAt(platform::SequentialFile& file, std::int64_t offset) {
    if (gate_ != nullptr) {
        gate_->Pace();
    }
    return file.ReadAt(buffer_, offset);
}

void FileSummer::SumTheRest(platform::SequentialFile& file, FileSum& sum) {
    for (std::size_t got; (got = ReadAt(file, sum.length)) > 0;) {
        sum.crc = crc_.Append(sum.crc, std::span(buffer_).first(got));
        sum.length += static_cast<std::int64_t>(got);
        ProcessReadCounts().bytes.fetch_add(static_cast<std::int64_t>(got),
                                            std::memory_order_relaxed);
    }
}

}  // namespace cli
