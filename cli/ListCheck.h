#pragma once
// -c: verifies the files that checksum lists name, list after list.

#include "cli/Options.h"
#include "cli/Output.h"

namespace cli {

// Answers the worst status of all lists, not the last one's.
int CheckLists(Output& output, const Options& options);

}  // namespace cli
