#pragma once
// The command line of crc32sum, read as the *sum tools read theirs.

#include <optional>
#include <string>
#include <vector>

#include "cli/Parts.h"
#include "cli/StandardInput.h"

namespace cli {

enum class Mode { Sums, Sfv, Check, CheckNames, Details, Combine, Help, Version };

// Whether a progress line is written: on a terminal only, always, never.
enum class Progress { OnATerminal, Always, Never };

// What each flag means, and which modes it goes with, is told once, beside
// the flag, in Options.cpp; the help text and the usage checks are made
// from there.
struct Options {
    Mode mode = Mode::Sums;
    std::vector<std::string> names;  // kStandardInput is standard input
    bool quiet = false;
    bool status = false;
    bool strict = false;
    bool warn = false;
    bool ignoreMissing = false;
    bool besideList = false;
    PartPlan parts;         // --range, --part-size
    bool sfvLines = false;  // --sfv: with --combine, the form of its lines
    bool tag = false;       // sum lines in the tagged form
    bool base64 = false;    // CRCs written in base64
    bool zero = false;      // lines end with NUL, names unescaped
    bool recursive = false;
    bool followLinks = false;
    unsigned jobs = 0;  // readers at once (-j); 0: as many as pay
    Progress progress = Progress::OnATerminal;
};

// The options, or nothing after writing why not to `problem`.
std::optional<Options> ParseOptions(const std::vector<std::string>& arguments,
                                    std::string& problem);

// The text --help prints.
std::string HelpText();

// The most readers -j may ask for.
inline constexpr unsigned kMostJobs = 64;

}  // namespace cli
