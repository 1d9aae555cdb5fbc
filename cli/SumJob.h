#pragma once
// Files summed as jobs of the ordered work: which are read on the calling
// thread, in command-line order, and which on the workers.

#include <functional>
#include <string>
#include <vector>

#include "cli/FileSum.h"
#include "cli/OrderedWork.h"
#include "cli/Output.h"
#include "cli/SumOutcome.h"
#include "cli/TreeWalk.h"

namespace cli {

// A file to sum: its path, where the name came from, and whether it is
// only to be passed on in its place, unread.
struct SumJob {
    std::string path;
    NameOrigin origin = NameOrigin::Operand;
    bool unread = false;
    PartPlan plan;  // the bytes to sum
};

using SumWork = OrderedWork<FileSummer, SumOutcome>;

// Sums each job's file on the workers; `emit` gets each outcome on the
// calling thread, in the jobs' order. Runs over jobs of one kind share
// `pace`.
void SumAll(const std::vector<SumJob>& jobs,
            const std::function<void(std::size_t index, SumOutcome& outcome)>& emit,
            SumWork::Pace* pace = nullptr);

// Sums each file the walk yields, a batch at a time, so that memory stays
// bounded however many there are; `emit` gets each in the walk's order, and
// the walk's notes, and those of files skipped when opened, go to `output`
// in their places among them. Files `toRead` declines are passed to `emit`
// unread, in their place.
void SumWalk(TreeWalk& walk, Output& output,
             const std::function<void(const NamedFile& file, SumOutcome& outcome)>& emit,
             const std::function<bool(const NamedFile& file)>& toRead = {},
             const PartPlan& plan = {});

}  // namespace cli
