#pragma once
// The checksum of everything a file yields, read to its end in large
// pieces. A large regular file opened by name is read in pieces by the
// calling thread and a helper thread at once, which keeps both cores
// copying from the page cache; anything else (standard input, pipes,
// devices, small files) is read once, in order, from where it stands, on
// the calling thread. Memory stays a few MiB whatever the file's size.

#include <cstdint>
#include <vector>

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

private:
    FileSum SumInOnePass(platform::SequentialFile& file);
    // The first `size` bytes from `start`, in pieces; fewer where it ends.
    FileSum SumInPieces(platform::SequentialFile& file, std::int64_t start, std::int64_t size);
    void SumTheRest(platform::SequentialFile& file, FileSum& sum);

    cCRC32 crc_;
    std::vector<std::uint8_t> buffer_;
};

}  // namespace cli
