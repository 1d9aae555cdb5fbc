#pragma once
// The lines of a checksum list, read from a file or standard input in
// blocks: a UTF-8 byte-order mark at the start is skipped. Of a line
// longer than kMaxLine only the first kMaxLine bytes are kept and the rest
// is passed over, so that input without line ends (a binary file) takes
// bounded memory; no checksum line is that long, but a comment may be.
// A line that runs on past kEndlessLine (a device, a file of zeros) ends
// the reading: no list was ever written so.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/SequentialFile.h"

namespace cli {

inline constexpr std::size_t kMaxLine = 64 * 1024;
inline constexpr std::int64_t kEndlessLine = std::int64_t{1} << 30;

struct ListLine {
    std::string text;      // without its line end
    bool tooLong = false;  // longer than kMaxLine: `text` holds its first kMaxLine bytes
    bool endless = false;  // longer than kEndlessLine: nothing follows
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
