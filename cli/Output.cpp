#include "cli/Output.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "cli/Program.h"

namespace cli {

void Output::Line(const std::string& text) {
    if (progress_ == nullptr || !outputOnTerminal_) {
        Write(text);
        return;
    }
    const auto hidden = progress_->Hide();
    Write(text);
    if (writeError_ == 0 && std::fflush(out_) != 0) {
        Failed();
    }
}

void Output::Write(const std::string& text) {
    if (writeError_ != 0) {
        return;  // output is lost already; the failure is reported at the end
    }
    if (std::fwrite(text.data(), 1, text.size(), out_) != text.size() ||
        std::fputc(lineEnd_, out_) == EOF) {
        Failed();
    }
}

// Standard output is flushed first, so that where both go to one place the
// messages keep their order among the lines.
void Output::Problem(const std::string& what) {
    std::unique_lock<std::mutex> hidden;
    if (progress_ != nullptr) {
        hidden = progress_->Hide();
    }
    if (writeError_ == 0 && std::fflush(out_) != 0) {
        Failed();
    }
    std::fprintf(err_, "%s: %s\n", kProgram, what.c_str());
}

bool Output::Finish() {
    if (writeError_ == 0 && (std::fflush(out_) != 0 || std::ferror(out_))) {
        Failed();
    }
    if (writeError_ != 0) {
        Problem(std::string("write error: ") + std::strerror(writeError_));
        return false;
    }
    return true;
}

// A pipe whose reader has gone will take nothing more: the run ends at
// once, as the system's signal ends it on POSIX (where that signal is
// ignored, and on Windows, which has none, the write fails instead).
// Nothing is left to write to, and the workers hold nothing to save.
void Output::Failed() {
    writeError_ = errno != 0 ? errno : EIO;
    if (writeError_ == EPIPE) {
        std::fprintf(err_, "%s: write error: %s\n", kProgram, std::strerror(writeError_));
        std::fflush(err_);
        std::_Exit(kSomethingFailed);
    }
}

}  // namespace cli
