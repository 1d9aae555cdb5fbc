#pragma once
// Standard output and standard error with every write checked: a failure
// to write or flush is remembered and reported once, at the end, and makes
// the exit status non-zero (a closed pipe ends the program quietly, through
// the system's signal, as it ends the other tools).

#include <cstdio>
#include <string>

namespace cli {

class Output {
public:
    Output(std::FILE* out, std::FILE* err) : out_(out), err_(err) {}

    // A line on standard output.
    void Line(const std::string& text);
    // "crc32sum: WHAT" on standard error.
    void Problem(const std::string& what);

    // Flushes standard output; false (after reporting it) when any write
    // to it failed.
    bool Finish();

private:
    std::FILE* out_;
    std::FILE* err_;
    int writeError_ = 0;  // the first failed write's error number
};

}  // namespace cli
