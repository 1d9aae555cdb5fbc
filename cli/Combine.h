#pragma once
// --combine: part lines, from any number of lists and hosts in any order,
// joined into the CRC of each whole file. A file's parts must cover its
// bytes exactly once and agree on its size; the same part given twice (a
// job run again) counts once. A file whose parts do not join is reported
// with the bytes at fault, and the others are still printed.

#include "cli/Options.h"
#include "cli/Output.h"

namespace cli {

// Prints "CRC  NAME" (or the form the options ask for) for each file whose
// parts join, in the order the files first appear; answers the exit status.
int CombineParts(Output& output, const Options& options);

}  // namespace cli
