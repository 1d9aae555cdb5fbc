#pragma once
// Files summed as jobs of the ordered work: which are read on the calling
// thread, in command-line order, and which on the pool's readers.

#include <functional>
#include <optional>
#include <string>

#include "cli/FileSum.h"
#include "cli/OrderedWork.h"
#include "cli/Output.h"
#include "cli/ReadCounts.h"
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

// Whether the job reads what only one reader may read, once, in order.
bool ReadInOrder(const SumJob& job);

// The readers of a run: `jobs` of them (-j), or 0 for as many as the rate of
// bytes and files read rewards.
Readers ReadersOf(unsigned jobs);

// Sums the file of each item `next` yields (`Item` holds a SumJob as `sum`)
// on the pool's readers; `emit` gets each item and its outcome on the
// calling thread, in the stream's order. One pool serves the whole stream.
template <typename Item>
void SumEach(const std::function<std::optional<Item>()>& next,
             const std::function<void(Item& item, SumOutcome& outcome)>& emit, unsigned jobs) {
    OrderedWork<Item, FileSummer, SumOutcome>::Run(
        next,
        [](FileSummer& summer, Item& item, ReaderGate& gate) {
            summer.ShareReaders(&gate);
            return item.sum.unread ? SumOutcome{}
                                   : SumOf(summer, item.sum.path, item.sum.origin, item.sum.plan);
        },
        emit, [](const Item& item) { return ReadInOrder(item.sum); }, ReadersOf(jobs),
        [](const SumOutcome& outcome) { return outcome.ShortOfDescriptors(); });
}

// Sums each file the walk yields, as the walk yields it; `emit` gets each
// in the walk's order, and the walk's notes, and those of files skipped
// when opened, go to `output` in their places among them. Files `toRead`
// declines are passed to `emit` unread, in their place; `plan` says what
// bytes of each file to sum.
void SumWalk(TreeWalk& walk, Output& output, unsigned jobs,
             const std::function<void(const NamedFile& file, SumOutcome& outcome)>& emit,
             const std::function<bool(const NamedFile& file)>& toRead = {},
             const PartPlan& plan = {});

}  // namespace cli
