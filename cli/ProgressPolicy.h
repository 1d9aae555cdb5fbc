#pragma once
// When crc32sum shows its progress line, and what totals it can show.

#include <chrono>
#include <cstdio>

#include "cli/Options.h"
#include "cli/ProgressLine.h"

namespace cli {

// A run shorter than this shows no progress line.
inline constexpr std::chrono::milliseconds kProgressAfter{1000};

// Whether the run shows a progress line on `err`: where it is a terminal,
// unless the options force it either way.
bool ShowsProgress(const Options& options, std::FILE* err);

// The whole size of the files a run of sums names, where it is known before
// it starts: when each is a regular file, and no tree is walked.
ProgressTotals TotalsOf(const Options& options);

}  // namespace cli
