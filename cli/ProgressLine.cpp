#include "cli/ProgressLine.h"

#include <algorithm>
#include <array>

#include "cli/ReadCounts.h"
#include "platform/Terminal.h"
#include "platform/ThreadStart.h"

namespace cli {
namespace {

constexpr auto kRedraw = std::chrono::milliseconds(250);

std::string Bytes(double bytes) {
    static constexpr std::array kUnits{"B", "KiB", "MiB", "GiB", "TiB", "PiB"};
    std::size_t unit = 0;
    while (bytes >= 1024 && unit + 1 < kUnits.size()) {
        bytes /= 1024;
        ++unit;
    }
    char text[32];
    std::snprintf(text, sizeof text, unit == 0 ? "%.0f %s" : "%.1f %s", bytes, kUnits[unit]);
    return text;
}

}  // namespace

ProgressLine::ProgressLine(std::FILE* err, ProgressTotals totals, std::chrono::milliseconds after)
    : err_(err),
      totals_(totals),
      start_(std::chrono::steady_clock::now()),
      after_(after),
      bytesAtStart_(ProcessReadCounts().bytes.load()),
      filesAtStart_(ProcessReadCounts().files.load()) {
    thread_ = platform::TryStartThread([this] { Run(); });
}

ProgressLine::~ProgressLine() {
    {
        const std::lock_guard hold(mutex_);
        ending_ = true;
    }
    wake_.notify_all();
    if (thread_.joinable()) {
        thread_.join();
    }
    const std::lock_guard hold(mutex_);
    ClearLocked();
}

std::unique_lock<std::mutex> ProgressLine::Hide() {
    std::unique_lock hold(mutex_);
    ClearLocked();
    return hold;
}

void ProgressLine::Run() {
    std::unique_lock hold(mutex_);
    if (wake_.wait_until(hold, start_ + after_, [this] { return ending_; })) {
        return;
    }
    while (!ending_) {
        Draw();
        wake_.wait_for(hold, kRedraw, [this] { return ending_; });
    }
}

// With the lock held. The line is written over with blanks rather than an
// erase sequence, which not every console understands.
void ProgressLine::Draw() {
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
    std::string text = Text(ProcessReadCounts().bytes.load() - bytesAtStart_,
                            ProcessReadCounts().files.load() - filesAtStart_, seconds, totals_);
    // The last column is left free: a line that fills it wraps on some
    // terminals, and the next redraw would begin a line further down.
    const std::optional<std::size_t> columns = platform::TerminalColumns(err_);
    const std::size_t room = columns ? std::max<std::size_t>(*columns, 2) - 1 : text.size();
    text.resize(std::min(text.size(), room));
    const std::size_t width = text.size();
    if (width < shownWidth_) {
        text.append(std::min(shownWidth_, room) - width, ' ');
    }
    // Ctrl-C may come at any moment of the write: the handler is ready to
    // blank all that this draw can leave on the screen before any of it is.
    platform::ClearLineOnInterrupt(err_, text.size());
    std::fprintf(err_, "\r%s", text.c_str());
    std::fflush(err_);
    shownWidth_ = width;
    platform::ClearLineOnInterrupt(err_, shownWidth_);
}

void ProgressLine::ClearLocked() {
    if (shownWidth_ == 0) {
        return;
    }
    // The handler stands down only once the line is gone: a Ctrl-C during
    // the blanking blanks it once more.
    std::fprintf(err_, "\r%s\r", std::string(shownWidth_, ' ').c_str());
    std::fflush(err_);
    platform::ClearLineOnInterrupt(err_, 0);
    shownWidth_ = 0;
}

std::string ProgressLine::Text(std::int64_t bytes, std::int64_t files, double seconds,
                               const ProgressTotals& totals) {
    std::string text = Bytes(static_cast<double>(bytes));
    if (totals.bytes && *totals.bytes > 0) {
        const auto percent =
            static_cast<int>(std::min<std::int64_t>(100, bytes * 100 / *totals.bytes));
        text += " of " + Bytes(static_cast<double>(*totals.bytes)) + " (" +
                std::to_string(percent) + "%)";
    }
    text += ", " + std::to_string(files);
    if (totals.files) {
        text += " of " + std::to_string(*totals.files);
    }
    text += (totals.files ? *totals.files : files) == 1 ? " file" : " files";
    if (seconds > 0) {
        text += ", " + Bytes(static_cast<double>(bytes) / seconds) + "/s";
    }
    return text;
}

}  // namespace cli
