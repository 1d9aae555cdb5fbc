#pragma once
// A file read once from its first byte to its end, as the *sum tools read
// their input: the file a name opens (no patterns, no hidden-file rule),
// typed by what was opened, read until the system says there is no more,
// whatever size it reported. Regular files, pipes, FIFOs and character
// devices read alike; a directory is refused. Failures raise a RuntimeError
// whose description is the system's own message ("Is a directory", "No such
// file or directory", ...) and whose number is the runtime's for it.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "platform/NativeFile.h"

namespace platform {

class SequentialFile {
public:
    // Opens `path`, which names exactly one file. A FIFO's open waits for
    // its writer, as the *sum tools wait for one named to them.
    static SequentialFile Open(const std::string& path);
    // Opens `path` without ever waiting: a FIFO without a writer opens at
    // once, and a terminal does not become the process's own. For names
    // the program found (in a tree, in a list), whose type the caller
    // checks on what was opened (IsRegularFile) before it reads.
    static SequentialFile OpenWithoutWaiting(const std::string& path);
    // The process's standard input (left open when this object goes).
    static SequentialFile StandardInput();

    // The same open file through a handle of its own, for a reader on
    // another thread: Windows runs the reads of one synchronous handle one
    // after another, however many threads call ReadAt, so each thread reads
    // through its own. Lives on after this object goes. For regular files.
    SequentialFile AnotherReader() const { return AnotherReaderOf(handle_, sizeHint_); }
    // The same, for a file some other owner has open under `file`: the one
    // way a helper thread gets a handle of its own.
    static SequentialFile AnotherReaderOf(native::FileHandle file, std::int64_t sizeHint);

    ~SequentialFile();
    SequentialFile(SequentialFile&& other) noexcept;
    SequentialFile& operator=(SequentialFile&&) = delete;
    SequentialFile(const SequentialFile&) = delete;
    SequentialFile& operator=(const SequentialFile&) = delete;

    // Fills the front of `buffer` with the next bytes; answers how many,
    // 0 at the end. A short count is not the end: only 0 is.
    std::size_t Read(std::span<std::uint8_t> buffer);

    // The size the system reports for a regular file, -1 for anything else
    // (a pipe, a device); a hint only, the end is where Read says.
    std::int64_t SizeHint() const { return sizeHint_; }

    // True when what was opened is a regular file (it has a size).
    bool IsRegularFile() const { return sizeHint_ >= 0; }

    // True when this is the very file the process's standard output writes
    // to (the same file, under whatever name): reading it would sum output
    // still being written.
    bool IsStandardOutput() const;

    // True for a regular file this object opened by name: one that may be
    // read by position. Standard input is read from where it stands, never
    // by position, so that it is read once and left at its end.
    bool ReadableInPieces() const { return owned_ && IsRegularFile(); }

    // For readers that read a regular file in pieces, maybe on several
    // threads: fills `buffer` from `offset` until it is full or the file
    // ends, and answers the bytes placed (fewer only at the end; 0 past
    // it). A reader uses ReadAt or Read, not both (on Windows ReadAt moves
    // the read point).
    std::size_t ReadAt(std::span<std::uint8_t> buffer, std::int64_t offset);

private:
    friend class PieceReader;  // reads the handle as the runtime's file numbers do

    SequentialFile(native::FileHandle handle, bool owned, std::int64_t sizeHint);
    static SequentialFile OpenWith(const std::string& path, int flags);  // POSIX only

    native::FileHandle handle_;
    bool owned_;
    std::int64_t sizeHint_;
};

}  // namespace platform
