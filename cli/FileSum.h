#pragma once
// The checksum of everything a file yields, read to its end in large
// pieces, or of a byte range of it. A large regular file opened by name is
// read in pieces by the calling thread and a helper thread at once, which
// keeps both cores copying from the page cache (where the pool's count of
// readers leaves room for the helper; else by the calling thread alone);
// anything else (standard input, pipes, devices, small files) is read
// once, in order, from where it stands, on the calling thread. Memory is
// one buffer and, for a file read in pieces, at most five pieces (1.5 MiB
// in all), whatever the file's size.

#include <cstdint>
#include <vector>

#include "cli/ReaderGate.h"
#include "engine/cCRC32.h"
#include "platform/SequentialFile.h"

namespace cli {

struct FileSum {
    std::uint32_t crc = 0;
    std::int64_t length = 0;  // the bytes actually read
};

class FileSummer {
public:
    FileSum Sum(platform::SequentialFile& file);
    // The `length` bytes from `start` of a file that can be read by
    // position, or as many as there are; nothing before them is read.
    FileSum SumRange(platform::SequentialFile& file, std::int64_t start, std::int64_t length);
    // Everything the file yields, read once in order, as parts of
    // `partSize` bytes (the last shorter; one empty part for no bytes).
    std::vector<FileSum> SumInParts(platform::SequentialFile& file, std::int64_t partSize);

    // Where a large file asks whether its helper may read beside it: the
    // pool's count of readers. Without one, it may.
    void ShareReaders(ReaderGate* gate) { gate_ = gate; }

private:
    FileSum SumInOnePass(platform::SequentialFile& file);
    // The first `size` bytes from `start`, in pieces; fewer where it ends.
    FileSum SumInPieces(platform::SequentialFile& file, std::int64_t start, std::int64_t size);
    // The same by this reader alone, a buffer at a time.
    FileSum SumStraight(platform::SequentialFile& file, std::int64_t start, std::int64_t size);
    void SumTheRest(platform::SequentialFile& file, FileSum& sum);
    void Add(FileSum& sum, std::span<const std::uint8_t> bytes);
    // The next bytes into the buffer, once the pool lets this reader read.
    std::size_t Read(platform::SequentialFile& file);
    std::size_t ReadAt(platform::SequentialFile& file, std::int64_t offset, std::size_t most);

    ReaderGate* gate_ = nullptr;
    cCRC32 crc_;
    std::vector<std::uint8_t> buffer_;
};

}  // namespace cli
