#pragma once
// Where the pieces of a file come from: the one way every read of a
// stream's file goes, on either of its threads, and the place a test puts a
// source of its own to fail, hold back or block any piece.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <utility>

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

    // A read of the helper's own: fills as ReadAt does.
    using Reader = std::function<std::size_t(std::span<std::uint8_t>, std::int64_t)>;

    // The helper's own way into the file, owning what it reads through (a
    // handle of its own), opened on the helper's thread before its first
    // read; empty (the default) when the helper reads through ReadAt. A
    // helper whose read a stop cannot end is let go only while it reads
    // through a way of its own: ReadAt belongs to the source, which its
    // owner may destroy once the pieces are gone.
    virtual Reader OpenHelperReader() { return {}; }
};

// A file read through two ways into it: the caller's own, and the
// helper's, opened on the helper's thread when it first reads, so that a
// helper that never runs opens nothing.
class TwoReaderSource final : public PieceSource {
public:
    TwoReaderSource(Reader caller, std::function<Reader()> openHelper)
        : caller_(std::move(caller)), openHelper_(std::move(openHelper)) {}

    std::size_t ReadAt(ReadingSide side, std::span<std::uint8_t> buffer,
                       std::int64_t offset) override {
        if (side == ReadingSide::Caller) {
            return caller_(buffer, offset);
        }
        if (!helper_) {
            helper_ = openHelper_();
        }
        return helper_(buffer, offset);
    }
    // The helper's reader owns its way into the file: a helper let go
    // keeps it until its read returns.
    Reader OpenHelperReader() override { return openHelper_(); }

private:
    const Reader caller_;
    const std::function<Reader()> openHelper_;
    Reader helper_;  // the helper's thread alone uses it
};
