#pragma once
// The progress line on standard error: once the work has lasted a while,
// one line rewritten in place a few times a second (bytes and files done,
// the rate, and the total and percent where they are known), cleared when
// the work ends. Drawn by a thread of its own; when none can start there
// is no line, and nothing else changes.

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

namespace cli {

struct ProgressTotals {
    std::optional<std::int64_t> bytes;
    std::optional<std::int64_t> files;
};

class ProgressLine {
public:
    // Starts watching the process's read counts; the line shows from
    // `after` on.
    ProgressLine(std::FILE* err, ProgressTotals totals, std::chrono::milliseconds after);
    ~ProgressLine();  // clears the line
    ProgressLine(const ProgressLine&) = delete;
    ProgressLine& operator=(const ProgressLine&) = delete;

    // Takes the line off the screen until the next redraw, for a write to
    // the same terminal; the line stays off while the lock is held.
    std::unique_lock<std::mutex> Hide();

    // The line for what has been done, `seconds` after the start.
    static std::string Text(std::int64_t bytes, std::int64_t files, double seconds,
                            const ProgressTotals& totals);

private:
    void Draw();
    void ClearLocked();
    void Run();

    std::FILE* err_;
    ProgressTotals totals_;
    std::chrono::steady_clock::time_point start_;
    std::chrono::milliseconds after_;
    std::int64_t bytesAtStart_;
    std::int64_t filesAtStart_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool ending_ = false;
    std::size_t shownWidth_ = 0;  // of the line on screen; 0 when none is
    std::thread thread_;
};

}  // namespace cli
