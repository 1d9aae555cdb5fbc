#include "cli/LineReader.h"

#include <algorithm>
#include <string_view>

namespace cli {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

}  // namespace

bool LineReader::Fill() {
    if (ended_) {
        return false;
    }
    at_ = 0;
    end_ = file_.Read(block_);
    ended_ = end_ == 0;
    return !ended_;
}

std::optional<ListLine> LineReader::Next() {
    ListLine line;
    bool any = false;
    std::int64_t length = 0;
    for (;;) {
        if (at_ == end_ && !Fill()) {
            return any ? std::optional(std::move(line)) : std::nullopt;
        }
        any = true;
        const auto* begin = block_.data() + at_;
        const auto* stop = block_.data() + end_;
        const auto* newline = std::find(begin, stop, std::uint8_t{'\n'});
        const std::size_t room = kMaxLine - std::min(kMaxLine, line.text.size());
        const std::size_t take = std::min<std::size_t>(newline - begin, room);
        line.text.append(reinterpret_cast<const char*>(begin), take);
        // What will not fit is passed over to the line's end: the line is
        // known by its start, and memory stays bounded.
        line.tooLong = line.tooLong || take < static_cast<std::size_t>(newline - begin);
        at_ = static_cast<std::size_t>(newline - block_.data());
        length += newline - begin;
        if (length > kEndlessLine) {
            line.endless = true;
            ended_ = true;
            at_ = end_;
            break;
        }
        if (newline != stop) {
            ++at_;  // past the line end
            break;
        }
    }
    if (!started_) {
        started_ = true;
        if (std::string_view(line.text).substr(0, 3) == kByteOrderMark) {
            line.text.erase(0, 3);
        }
    }
    return line;
}

}  // namespace cli
