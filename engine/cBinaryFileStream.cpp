#include "engine/cBinaryFileStream.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <utility>

#include "engine/ReadAhead.h"
#include "platform/Application.h"
#include "platform/PieceReader.h"
#include "platform/FileServices.h"
#include "platform/RuntimeError.h"

namespace errors = platform::errors;

namespace {

constexpr std::size_t kPieceBytes = 256 * 1024;
// Reading in pieces pays for files of a few pieces; smaller ones are read
// as they are asked for.
constexpr std::int64_t kPiecesFrom = 4 * kPieceBytes;

}  // namespace

cBinaryFileStream::cBinaryFileStream() = default;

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

    const std::int16_t number = platform::FreeFile();
    if (number == 0) {
        platform::RaiseRuntimeError(errors::TooManyFiles);
    }
    platform::OpenBinaryRead(number, fileName);
    fileNumber = number;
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
    StopReadAhead();
    ownReader.reset();
    piece = {};
    pieceUsed = 0;
    nextPiece = 0;
    endedEarly = false;
    if (fileNumber != 0) {
        const std::int16_t number = std::exchange(fileNumber, std::int16_t{0});
        platform::CloseFile(number);
    }
}

void cBinaryFileStream::Interrupt() {
    const std::lock_guard hold(readAheadLock);
    if (readAhead) {
        readAhead->Interrupt();
    }
}

// The reading thread reads through a handle of its own.
void cBinaryFileStream::StartReadAhead() {
    auto reader = std::make_shared<platform::PieceReader>(fileNumber);
    auto started = std::make_unique<ReadAhead>(
        [reader](std::span<std::uint8_t> buffer, std::int64_t offset) {
            return reader->ReadAt(buffer, offset);
        },
        fileLength, kPieceBytes);
    const std::lock_guard hold(readAheadLock);
    readAhead = std::move(started);
}

// Taken out under the lock, so that Interrupt never reaches a reader being
// destroyed; destroyed outside it, since that waits for the thread.
void cBinaryFileStream::StopReadAhead() {
    std::unique_ptr<ReadAhead> stopping;
    {
        const std::lock_guard hold(readAheadLock);
        stopping = std::move(readAhead);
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

// The next scratch.size() bytes from the file's read point: inside the
// piece when it holds them all, else read into `scratch`.
std::span<const std::uint8_t> cBinaryFileStream::TakeBlock(std::span<std::uint8_t> scratch) {
    if (fileLength >= kPiecesFrom) {
        if (pieceUsed == piece.size()) {
            FillPiece();
        }
        if (piece.size() - pieceUsed >= scratch.size()) {
            const std::span<const std::uint8_t> inPiece(piece.data() + pieceUsed, scratch.size());
            pieceUsed += scratch.size();
            return inPiece;
        }
    }
    ReadExactly(scratch);
    return scratch;
}

// Fills `destination` from the file's read point. A file that ends early
// has shrunk since its length was taken; handing out the stale bytes left in
// the buffer as data would give a wrong checksum, so that is an error.
void cBinaryFileStream::ReadExactly(std::span<std::uint8_t> destination) {
    if (fileLength < kPiecesFrom) {
        if (platform::ReadFromFile(fileNumber, destination) != destination.size()) {
            platform::RaiseRuntimeError(errors::InputPastEndOfFile);
        }
        return;
    }
    while (!destination.empty()) {
        if (pieceUsed == piece.size()) {
            FillPiece();
        }
        const std::size_t count = std::min(destination.size(), piece.size() - pieceUsed);
        std::memcpy(destination.data(), piece.data() + pieceUsed, count);
        destination = destination.subspan(count);
        pieceUsed += count;
    }
}

// The next piece of the file, up to the length it had when it was opened.
// A piece that comes short means the file ended early: that raises 62 only
// when bytes past it are asked for, so a Read that stays inside what was
// read still succeeds, and no later piece is handed out after the gap.
//
// The piece counts as read only once it is in hand: a Read that raised and is
// tried again asks for the same piece, never the one after it.
void cBinaryFileStream::FillPiece() {
    const std::int64_t index = nextPiece;
    const std::int64_t offset = index * static_cast<std::int64_t>(kPieceBytes);
    if (endedEarly || offset >= fileLength) {
        platform::RaiseRuntimeError(errors::InputPastEndOfFile);
    }
    const auto wanted =
        static_cast<std::size_t>(std::min<std::int64_t>(fileLength - offset, kPieceBytes));
    if (!readAhead) {
        StartReadAhead();
    }
    piece = index % 2 == 0 ? ReadEvenPiece(offset, wanted) : TakeOddPiece(index, offset);
    ++nextPiece;
    pieceUsed = 0;
    endedEarly = piece.size() < wanted;
    if (piece.empty()) {
        platform::RaiseRuntimeError(errors::InputPastEndOfFile);
    }
}

// A piece the reading thread read earlier, less what the file has lost
// since: handed out as if it were read now, as the even pieces are.
std::span<const std::uint8_t> cBinaryFileStream::TakeOddPiece(std::int64_t index,
                                                              std::int64_t offset) {
    const std::span<const std::uint8_t> read = readAhead->Take(index);
    if (!platform::kOpenFilesMayShrink) {
        return read;
    }
    const std::int64_t lengthNow = platform::LengthOfFile(fileNumber);
    const auto stillThere = std::clamp<std::int64_t>(lengthNow - offset, 0, std::ssize(read));
    return read.first(static_cast<std::size_t>(stillThere));
}

std::span<const std::uint8_t> cBinaryFileStream::ReadEvenPiece(std::int64_t offset,
                                                               std::size_t wanted) {
    if (!ownReader) {
        ownReader = std::make_unique<platform::PieceReader>(fileNumber);
        ownPiece.resize(kPieceBytes);
    }
    const std::span<std::uint8_t> into = std::span(ownPiece).first(wanted);
    return into.first(ownReader->ReadAt(into, offset));
}
