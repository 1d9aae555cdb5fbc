#pragma once
// The lines of a checksum list, read from a file or standard input in
// blocks: a UTF-8 byte-order mark at the start is skipped. A line longer
// than kMaxLine ends the reading: no list has such lines, and input
// without line ends (a device, a binary file) must take neither unbounded
// memory nor unbounded time.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/SequentialFile.h"

namespace cli {

inline constexpr std::size_t kMaxLine = 64 * 1024;

struct ListLine {
    std::string text;      // without its line end
    bool tooLong = false;  // longer than kMaxLine: `text` is cut, and no line follows
};

class LineReader {
public:
    explicit LineReader(platform::SequentialFile& file) : file_(file) {}

    // The next line, or nothing at the end. Read errors raise.
    std::optional<ListLine> Next();

private:
    bool Fill();

    platform::SequentialFile& file_;
    std::vector<std::uint8_t> block_ = std::vector<std::uint8_t>(kMaxLine);
    std::size_t at_ = 0;
    std::size_t end_ = 0;
    bool started_ = false;
    bool ended_ = false;
};

}  // namespace cli
