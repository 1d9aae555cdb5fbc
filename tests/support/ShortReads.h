#pragma once
// A test seam for the system calls through which the platform reads files:
// while a ShortReads lives, each of them brings at most a few bytes, as a
// network file system may, so that the readers' promise to go on until
// their buffer is full is put to work. It records what each call asked for.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace testing_support {

class ShortReads {
public:
    // Each call brings at most `most` bytes, and most calls fewer. One at a
    // time, made while no file is being read.
    explicit ShortReads(std::size_t most);
    ~ShortReads();
    ShortReads(const ShortReads&) = delete;
    ShortReads& operator=(const ShortReads&) = delete;

    struct Request {
        std::int64_t offset;  // -1 for a read from the file's read point
        std::size_t count;    // the bytes asked for
    };
    // The calls made so far, from every thread, in the order they began.
    std::vector<Request> Requests() const;
};

}  // namespace testing_support
