#pragma once
// Reads one file from its first byte to its last in blocks whose size the
// caller chooses, counts what it has handed out, and closes the file by
// itself when a read finds nothing left.
//
// Lengths and positions are 64-bit: files of 2 GiB and more are read in
// full and Length reports their true size. A file of 1 MiB or more is read
// from the system in pieces of 256 KiB (a call per 8 KiB costs more than the
// checksum does), every other piece on a thread of the stream's own while the
// caller works, and handed out in the caller's blocks: the blocks and errors
// are those of reading block by block (a file that shrinks raises 62 at the
// Read that reaches its new end, an error reading a piece raises at the Read
// that reaches it), except that the bytes of a piece already read are handed
// out as they were read.

#include <cstdint>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <vector>

class ReadAhead;
namespace platform {
class PieceReader;
}

class cBinaryFileStream {
public:
    cBinaryFileStream();
    // Closes the file if it is still open.
    ~cBinaryFileStream();
    cBinaryFileStream(const cBinaryFileStream&) = delete;
    cBinaryFileStream& operator=(const cBinaryFileStream&) = delete;

    // The name last assigned; empty until the first assignment.
    const std::string& file() const { return fileName; }
    // Closes what is open, then opens `sFile` for binary reading from its
    // first byte. A name that matches no normal file raises error 53 (or the
    // look-up's own error) with the source "<executable name>.File"; a
    // failing open raises the platform's error unchanged.
    void file(std::string sFile);

    // The file's size in bytes, taken at open; still answers after the file
    // was closed; 0 for a stream that never opened a file.
    std::int64_t Length() const { return fileLength; }

    // Places the next block at the front of `buffer` and answers how many
    // bytes it placed (1 to readSize); answers 0, closing the file, once
    // nothing is left. `buffer` must hold exactly `readSize` elements and
    // `readSize` must be at least 1 (error 5 otherwise). Elements past the
    // bytes placed keep what they held. A file that delivers fewer bytes
    // than its length at open promised (it shrank) raises error 62.
    std::int32_t Read(std::span<std::uint8_t> buffer, std::int32_t readSize);

    // The same next block, with the same ends and errors, as Read with
    // readSize = scratch.size(), handed out where it lies: inside the
    // stream's own piece when it is there, else read into `scratch`. Valid
    // until the next call on this stream; empty, closing the file, once
    // nothing is left. For callers that only look at the bytes: it saves
    // copying each block out.
    std::span<const std::uint8_t> ReadBlock(std::span<std::uint8_t> scratch);

    // Closes the file if one is open, first stopping the stream's reading
    // thread; harmless when none is.
    void Dispose();

    // From any thread, while another reads: a Read waiting for the stream's
    // reading thread raises the error of a cancelled read instead, and a
    // read that thread is blocked in is ended where the system can. For a
    // caller that stops a long check; it also cancels the reads of its own
    // reading thread. The stream is then only fit for Dispose.
    void Interrupt();

private:
    bool FileExists(const std::string& name, std::int32_t& errorNumber) const;
    std::string ErrorSource() const;
    std::span<const std::uint8_t> TakeBlock(std::span<std::uint8_t> scratch);
    void ReadExactly(std::span<std::uint8_t> destination);
    void FillPiece();
    std::span<const std::uint8_t> TakeOddPiece(std::int64_t index, std::int64_t offset);
    std::span<const std::uint8_t> ReadEvenPiece(std::int64_t offset, std::size_t wanted);
    void StartReadAhead();
    void StopReadAhead();

    std::string fileName;
    std::int16_t fileNumber = 0;
    std::int64_t fileLength = 0;
    std::int64_t position = 0;
    // The piece read from the file and not yet handed out in full: the
    // even pieces read here into ownPiece, the odd ones by readAhead.
    std::span<const std::uint8_t> piece;
    std::size_t pieceUsed = 0;
    std::int64_t nextPiece = 0;
    bool endedEarly = false;  // a piece came short: the file shrank
    std::vector<std::uint8_t> ownPiece;
    std::unique_ptr<platform::PieceReader> ownReader;
    std::unique_ptr<ReadAhead> readAhead;
    std::mutex readAheadLock;  // Interrupt against its start and stop
};
