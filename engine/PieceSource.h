#pragma once
// Where the pieces of a file come from: the one way every read of a
// stream's file goes, on either of its threads, and the place a test puts a
// source of its own to fail, hold back or block any piece.

#include <cstddef>
#include <cstdint>
#include <span>

// Who reads: the thread that asked for the file's bytes, or the helper
// thread that reads ahead of it.
enum class ReadingSide { Caller, Helper };

class PieceSource {
public:
    virtual ~PieceSource() = default;

    // Fills `buffer` with the bytes from `offset` until it is full or the
    // file ends; answers the bytes placed, or raises. Each side calls from a
    // thread of its own, one read at a time; a source may give each side a
    // way into the file of its own (a handle), since Windows runs the reads
    // of one synchronous handle one after another.
    virtual std::size_t ReadAt(ReadingSide side, std::span<std::uint8_t> buffer,
                               std::int64_t offset) = 0;
};
