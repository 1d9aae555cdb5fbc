#pragma once
// Reads one file from its first byte to its last in blocks whose size the
// caller chooses, counts what it has handed out, and closes the file by
// itself when a read finds nothing left.
//
// Lengths and positions are 64-bit: files of 2 GiB and more are read in
// full and Length reports their true size. A file of kReadInPiecesFrom
// bytes or more is read from the system in pieces of kPieceBytes (see
// engine/OrderedPieces.h for why those sizes), also on a helper thread
// that reads pieces ahead while the caller works, and handed out in the
// caller's blocks. The blocks and errors are those of reading block by
// block, whichever thread read them and whether or not the helper could
// start: a file that shrinks raises InputPastEndOfFile (62) at the Read
// that reaches its new end, an error reading a piece raises at the Read
// that reaches it. A piece read ahead is handed out as it
// was read, less what the file has lost since.
//
// A Read or ReadBlock that raised and is called again tries the read again:
// it hands out the block that reading block by block would have handed out
// (the same bytes from the same place), and raises only if the fault is
// still there. A passing fault, such as a device that answers at the second
// asking, is so recovered.

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <span>
#include <string>

class OrderedPieces;
class PieceSource;

class cBinaryFileStream {
public:
    // Where the bytes of the file open under a number are read from.
    using SourceOpener = std::function<std::unique_ptr<PieceSource>(std::int16_t fileNumber)>;

    cBinaryFileStream();
    // Reads every piece of the files it opens through `openSource` rather
    // than the system's reads: for tests that fail, hold back or block one.
    explicit cBinaryFileStream(SourceOpener openSource);
    // Closes the file if it is still open.
    ~cBinaryFileStream();
    cBinaryFileStream(const cBinaryFileStream&) = delete;
    cBinaryFileStream& operator=(const cBinaryFileStream&) = delete;

    // The name last assigned; empty until the first assignment.
    const std::string& file() const { return fileName; }
    // Closes what is open, then opens `sFile` for binary reading from its
    // first byte. A name that matches no normal file raises FileNotFound (53) (or the
    // look-up's own error) with the source "<executable name>.File"; a
    // failing open raises the platform's error unchanged.
    void file(std::string sFile);

    // The file's size in bytes, taken at open; still answers after the file
    // was closed; 0 for a stream that never opened a file.
    std::int64_t Length() const { return fileLength; }

    // Places the next block at the front of `buffer` and answers how many
    // bytes it placed (1 to readSize); answers 0, closing the file, once
    // nothing is left. `buffer` must hold exactly `readSize` elements and
    // `readSize` must be at least 1 (InvalidArgument (5) otherwise). Elements past the
    // bytes placed keep what they held. A file that delivers fewer bytes
    // than its length at open promised (it shrank) raises InputPastEndOfFile (62).
    std::int32_t Read(std::span<std::uint8_t> buffer, std::int32_t readSize);

    // The same next block, with the same ends and errors, as Read with
    // readSize = scratch.size(), handed out where it lies: inside the
    // stream's own piece when it is there, else read into `scratch`. Valid
    // until the next call on this stream; empty, closing the file, once
    // nothing is left. For callers that only look at the bytes: it saves
    // copying each block out.
    std::span<const std::uint8_t> ReadBlock(std::span<std::uint8_t> scratch);

    // Closes the file if one is open, first stopping the stream's helper
    // thread; harmless when none is.
    void Dispose();

    // From any thread, while another reads: a Read that needs a piece it
    // does not hold (waiting for the helper, or about to read) raises the
    // error of a cancelled read instead, and a read the helper is blocked in
    // is ended where the system can. It holds until the stream is disposed
    // or given another file, also when it comes before the helper started.
    // For a caller that stops a long check; it also cancels the reads of its
    // own thread. The stream is then only fit for Dispose.
    void Interrupt();

private:
    bool FileExists(const std::string& name, std::int32_t& errorNumber) const;
    std::string ErrorSource() const;
    std::span<const std::uint8_t> TakeBlock(std::span<std::uint8_t> scratch);
    std::span<const std::uint8_t> PieceAt(std::int64_t index);
    OrderedPieces& Pieces();
    PieceSource& Source();
    void StopPieces();

    std::string fileName;
    std::int16_t fileNumber = 0;
    std::int64_t fileLength = 0;
    std::int64_t position = 0;

    SourceOpener openSource_;
    std::unique_ptr<PieceSource> source_;
    std::unique_ptr<OrderedPieces> pieces_;
    std::mutex piecesLock_;  // Interrupt against the pieces' start and stop
    std::atomic<bool> interrupted_{false};
    // The piece that holds `position`, as far as it has been read.
    std::span<const std::uint8_t> piece_;
    std::int64_t pieceIndex_ = -1;
};
