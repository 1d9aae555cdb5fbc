#pragma once
// One thread's own way into a file that is open under a number: reads at
// the offsets that thread chooses, through a handle of its own, so that two
// threads read one file side by side (Windows runs the reads of one
// synchronous handle one after another). The handle reads the file that is
// open, whatever has since happened to its name. It is the file's second
// reader as SequentialFile::AnotherReaderOf makes every second reader.

#include <cstddef>
#include <cstdint>
#include <span>

#include "platform/NativeFile.h"
#include "platform/SequentialFile.h"

namespace platform {

class PieceReader {
public:
    // The file open under `fileNumber` (BadFileNameOrNumber (52) if none is).
    explicit PieceReader(std::int16_t fileNumber);

    // Fills `buffer` from `offset` until it is full or the file ends;
    // answers the bytes placed. One thread at a time. A failed read raises
    // as the number's own reads do, so that an error is the same whichever
    // thread met it.
    std::size_t ReadAt(std::span<std::uint8_t> buffer, std::int64_t offset) {
        return native::ReadAt(file_.handle_, buffer, offset);
    }

private:
    SequentialFile file_;
};

}  // namespace platform
