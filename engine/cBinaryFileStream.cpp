#include "engine/cBinaryFileStream.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <utility>

#include "engine/OrderedPieces.h"
#include "engine/PieceSource.h"
#include "platform/Application.h"
#include "platform/FileServices.h"
#include "platform/CancelRead.h"
#include "platform/PieceReader.h"
#include "platform/RuntimeError.h"

namespace errors = platform::errors;

namespace {

constexpr auto kPiece = static_cast<std::int64_t>(kPieceBytes);

// The file open under a number: the caller reads through the number's own
// handle, the helper through one of its own on the same file.
std::unique_ptr<PieceSource> OpenSystemSource(std::int16_t fileNumber) {
    return std::make_unique<TwoReaderSource>(
        [fileNumber](std::span<std::uint8_t> buffer, std::int64_t offset) {
            return platform::ReadFromFileAt(fileNumber, buffer, offset);
        },
        [fileNumber]() -> TwoReaderSource::Reader {
            auto reader = std::make_shared<platform::PieceReader>(fileNumber);
            return [reader](std::span<std::uint8_t> buffer, std::int64_t offset) {
                return reader->ReadAt(buffer, offset);
            };
        });
}

}  // namespace

cBinaryFileStream::cBinaryFileStream() : cBinaryFileStream(&OpenSystemSource) {}

cBinaryFileStream::cBinaryFileStream(SourceOpener openSource)
    : openSource_(std::move(openSource)) {}

cBinaryFileStream::~cBinaryFileStream() {
    try {
        Dispose();
    } catch (const platform::RuntimeError&) {
        // A destructor cannot report; a failed close of a file opened for
        // reading loses nothing, and the file number is free again either way.
    }
}

void cBinaryFileStream::file(std::string sFile) {
    Dispose();
    fileName = std::move(sFile);

    std::int32_t errorNumber = 0;
    if (!FileExists(fileName, errorNumber)) {
        platform::RaiseError(errorNumber, ErrorSource());
    }

    fileNumber = platform::OpenBinaryReadOnFreeNumber(fileName);
    try {
        fileLength = platform::LengthOfFile(fileNumber);
    } catch (...) {
        Dispose();
        throw;
    }
    position = 0;
}

std::int32_t cBinaryFileStream::Read(std::span<std::uint8_t> buffer, std::int32_t readSize) {
    if (readSize < 1 || buffer.size() != static_cast<std::size_t>(readSize)) {
        platform::RaiseRuntimeError(errors::InvalidArgument);
    }
    const std::span<const std::uint8_t> block = ReadBlock(buffer);
    if (!block.empty() && block.data() != buffer.data()) {
        std::memcpy(buffer.data(), block.data(), block.size());
    }
    return static_cast<std::int32_t>(block.size());
}

std::span<const std::uint8_t> cBinaryFileStream::ReadBlock(std::span<std::uint8_t> scratch) {
    if (scratch.empty() || scratch.size() > static_cast<std::size_t>(INT32_MAX)) {
        platform::RaiseRuntimeError(errors::InvalidArgument);
    }
    const std::int64_t remaining = fileLength - position;
    if (remaining < 1) {
        Dispose();
        return {};
    }
    // The last block holds what is left; the file stays open until the
    // next call finds nothing.
    const auto count =
        static_cast<std::size_t>(std::min<std::int64_t>(remaining, std::ssize(scratch)));
    const std::span<const std::uint8_t> block = TakeBlock(scratch.first(count));
    position += static_cast<std::int64_t>(count);
    return block;
}

void cBinaryFileStream::Dispose() {
    StopPieces();
    source_.reset();
    piece_ = {};
    pieceIndex_ = -1;
    interrupted_.store(false);
    if (fileNumber != 0) {
        const std::int16_t number = std::exchange(fileNumber, std::int16_t{0});
        platform::CloseFile(number);
    }
}

void cBinaryFileStream::Interrupt() {
    interrupted_.store(true);
    const std::lock_guard hold(piecesLock_);
    if (pieces_) {
        pieces_->Interrupt();
    }
}

// Does `name` match a normal file? `errorNumber` receives 0 when it does,
// 53 when nothing matches, or the number of the error the look-up raised.
bool cBinaryFileStream::FileExists(const std::string& name, std::int32_t& errorNumber) const {
    errorNumber = 0;
    std::string match;
    try {
        match = platform::FindNormalFile(name);
    } catch (const platform::RuntimeError& error) {
        // The look-up's failure is the answer: its number is reported with
        // this stream's own source by the caller.
        errorNumber = error.Number();
    }
    if (errorNumber != 0) {
        return false;
    }
    if (match.empty()) {
        errorNumber = errors::FileNotFound;
        return false;
    }
    return true;
}

std::string cBinaryFileStream::ErrorSource() const {
    return platform::ExecutableName() + ".File";
}

// The scratch.size() bytes at `position`: inside the piece when it holds
// them all, else gathered into `scratch`. What it raises changes nothing
// but the piece held, so that a Read tried again asks for the same bytes.
std::span<const std::uint8_t> cBinaryFileStream::TakeBlock(std::span<std::uint8_t> scratch) {
    if (fileLength < kReadInPiecesFrom) {  // read as the caller asks, straight into its block
        if (interrupted_.load()) {
            platform::RaiseReadCancelled();
        }
        if (Source().ReadAt(ReadingSide::Caller, scratch, position) != scratch.size()) {
            platform::RaiseRuntimeError(errors::InputPastEndOfFile);
        }
        return scratch;
    }
    std::int64_t index = position / kPiece;
    auto offset = static_cast<std::size_t>(position % kPiece);
    std::span<const std::uint8_t> piece = PieceAt(index);
    if (offset <= piece.size() && scratch.size() <= piece.size() - offset) {
        return piece.subspan(offset, scratch.size());
    }
    // A piece that comes short means the file ended early: bytes past it
    // are an error, never the stale bytes of a buffer.
    for (std::size_t gathered = 0;;) {
        if (offset >= piece.size()) {
            pieceIndex_ = -1;  // tried again, the piece is read again
            platform::RaiseRuntimeError(errors::InputPastEndOfFile);
        }
        const std::size_t count = std::min(scratch.size() - gathered, piece.size() - offset);
        std::memcpy(scratch.data() + gathered, piece.data() + offset, count);
        gathered += count;
        if (gathered == scratch.size()) {
            return scratch;
        }
        if (std::ssize(piece) < kPiece) {
            pieceIndex_ = -1;
            platform::RaiseRuntimeError(errors::InputPastEndOfFile);
        }
        piece = PieceAt(++index);
        offset = 0;
    }
}

// Piece `index` as far as the file still holds it: one read ahead may
// predate a cut.
std::span<const std::uint8_t> cBinaryFileStream::PieceAt(std::int64_t index) {
    if (index == pieceIndex_) {
        return piece_;
    }
    pieceIndex_ = -1;  // the pieces let go of it at the next Take
    if (interrupted_.load()) {
        platform::RaiseReadCancelled();
    }
    std::span<const std::uint8_t> piece = Pieces().Take(index).bytes;
    if (platform::kOpenFilesMayShrink) {
        const std::int64_t stillThere = platform::LengthOfFile(fileNumber) - index * kPiece;
        piece = piece.first(
            static_cast<std::size_t>(std::clamp<std::int64_t>(stillThere, 0, std::ssize(piece))));
    }
    piece_ = piece;
    pieceIndex_ = index;
    return piece_;
}

// The pieces start with the first read, so that a stream that is only
// opened (or is read after Dispose) starts no thread.
OrderedPieces& cBinaryFileStream::Pieces() {
    if (!pieces_) {
        auto started = std::make_unique<OrderedPieces>(Source(), fileLength, kPieceBytes);
        const std::lock_guard hold(piecesLock_);
        pieces_ = std::move(started);
        if (interrupted_.load()) {  // an Interrupt that came before they existed
            pieces_->Interrupt();
        }
    }
    return *pieces_;
}

PieceSource& cBinaryFileStream::Source() {
    if (!source_) {
        source_ = openSource_(fileNumber);  // BadFileNameOrNumber (52) when no file is open
    }
    return *source_;
}

// Taken out under the lock, so that Interrupt never reaches pieces being
// destroyed; destroyed outside it, since that waits for the helper.
void cBinaryFileStream::StopPieces() {
    std::unique_ptr<OrderedPieces> stopping;
    {
        const std::lock_guard hold(piecesLock_);
        stopping = std::move(pieces_);
    }
}
