#include "cli/Output.h"

#include <cerrno>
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
        writeError_ = errno != 0 ? errno : EIO;
    }
}

void Output::Write(const std::string& text) {
    if (writeError_ != 0) {
        return;  // output is lost already; the failure is reported at the end
    }
    if (std::fwrite(text.data(), 1, text.size(), out_) != text.size() ||
        std::fputc('\n', out_) == EOF) {
        writeError_ = errno != 0 ? errno : EIO;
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
        writeError_ = errno != 0 ? errno : EIO;
    }
    std::fprintf(err_, "%s: %s\n", kProgram, what.c_str());
}

bool Output::Finish() {
    if (writeError_ == 0 && (std::fflush(out_) != 0 || std::ferror(out_))) {
        writeError_ = errno != 0 ? errno : EIO;
    }
    if (writeError_ != 0) {
        Problem(std::string("write error: ") + std::strerror(writeError_));
        return false;
    }
    return true;
}

}  // namespace cli
