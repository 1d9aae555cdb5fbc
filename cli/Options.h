#pragma once
// The command line of crc32sum, read as the *sum tools read theirs.

#include <optional>
#include <string>
#include <vector>

namespace cli {

enum class Mode { Sums, Sfv, Check, Details, Help, Version };

struct Options {
    Mode mode = Mode::Sums;
    std::vector<std::string> names;  // "-" is standard input
    bool quiet = false;              // -c: no line for a file that is OK
    bool status = false;             // -c: nothing on standard output; the exit status tells
    bool strict = false;             // -c: a malformed line makes the exit status 1
    bool warn = false;               // -c: each malformed line is reported
    bool ignoreMissing = false;      // -c: a missing file is skipped
    bool besideList = false;         // -c: names are looked for beside the list
};

// The options, or nothing after writing why not to `problem`.
std::optional<Options> ParseOptions(const std::vector<std::string>& arguments,
                                    std::string& problem);

}  // namespace cli
