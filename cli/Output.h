#pragma once
// Standard output and standard error with every write checked: a failure
// to write or flush is remembered and reported once, at the end, and makes
// the exit status non-zero. A pipe whose reader has gone ends the program
// at once: quietly through the system's signal on POSIX, as it ends the
// other tools, and with the write error where no signal comes (Windows).

#include <cstdio>
#include <string>

#include "cli/ProgressLine.h"

namespace cli {

class Output {
public:
    Output(std::FILE* out, std::FILE* err) : out_(out), err_(err) {}

    // While `line` is set, it is taken off the screen for each message, and
    // for each line when standard output goes to the same terminal.
    void ShowProgress(ProgressLine* line, bool outputOnTerminal) {
        progress_ = line;
        outputOnTerminal_ = outputOnTerminal;
    }

    // A line on standard output, ended as EndLinesWith says (a line feed
    // unless told otherwise).
    void Line(const std::string& text);
    void EndLinesWith(char end) { lineEnd_ = end; }
    // "crc32sum: WHAT" on standard error.
    void Problem(const std::string& what);

    // Flushes standard output; false (after reporting it) when any write
    // to it failed.
    bool Finish();

private:
    std::FILE* out_;
    std::FILE* err_;
    void Write(const std::string& text);
    void Failed();  // records errno's failure; a broken pipe ends the run

    char lineEnd_ = '\n';
    int writeError_ = 0;  // the first failed write's error number
    ProgressLine* progress_ = nullptr;
    bool outputOnTerminal_ = false;
};

}  // namespace cli
