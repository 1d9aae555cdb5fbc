#pragma once
// Reads one file from its first byte to its last in blocks whose size the
// caller chooses, counts what it has handed out, and closes the file by
// itself when a read finds nothing left.
//
// Lengths and positions are 64-bit: files of 2 GiB and more are read in
// full and Length reports their true size. A file of 1 MiB or more is read
// from the system in pieces of 256 KiB (a call per 8 KiB costs more than the
// checksum does) and handed out in the caller's blocks: the blocks and errors
// are those of reading block by block (a file that shrinks raises 62 at the
// Read that reaches its new end), except that the bytes of a piece already
// read are handed out as they were read.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

class cBinaryFileStream {
public:
    cBinaryFileStream() = default;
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

    // Closes the file if one is open; harmless when none is.
    void Dispose();

private:
    bool FileExists(const std::string& name, std::int32_t& errorNumber) const;
    std::string ErrorSource() const;
    std::span<const std::uint8_t> TakeBlock(std::span<std::uint8_t> scratch);
    void ReadExactly(std::span<std::uint8_t> destination);
    void FillPiece();

    std::string fileName;
    std::int16_t fileNumber = 0;
    std::int64_t fileLength = 0;
    std::int64_t position = 0;
    // The piece read from the file and not yet handed out in full.
    std::vector<std::uint8_t> piece;
    std::size_t pieceUsed = 0;
    std::int64_t pieceEnd = 0;  // where in the file the piece ends
};
