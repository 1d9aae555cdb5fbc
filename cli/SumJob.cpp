#include "cli/SumJob.h"

#include <filesystem>

#include "cli/ChecksumList.h"
#include "cli/ReaderCount.h"
#include "cli/StandardInput.h"
#include "platform/Utf8Path.h"

namespace cli {

// Standard input and whatever else named on the command line is not a
// regular file (a pipe, a device, /dev/stdin) is read on one thread, in
// command-line order: each read takes what the one before left, so `-`
// named twice reads standard input once and the second finds it at its
// end, as with the *sum tools. Names found in a tree or read from a list
// are read only if they open as regular files, so never in order.
bool ReadInOrder(const SumJob& job) {
    if (job.origin != NameOrigin::Operand || job.unread) {
        return false;
    }
    if (IsStandardInput(job.path)) {
        return true;
    }
    try {
        std::error_code ignored;  // a name that cannot be looked at is reported when opened
        return !std::filesystem::is_regular_file(platform::PathFromUtf8(job.path), ignored);
    } catch (const std::exception&) {
        return true;  // a name the path type cannot hold (bad UTF-8 on Windows): opening tells
    }
}

Readers ReadersOf(unsigned jobs) {
    return {jobs, [] {
                const ReadCounts& counts = ProcessReadCounts();
                return counts.bytes.load(std::memory_order_relaxed) +
                       counts.files.load(std::memory_order_relaxed) * ReaderCount::kFileWork;
            }};
}

void SumWalk(TreeWalk& walk, Output& output, unsigned jobs,
             const std::function<void(const NamedFile& file, SumOutcome& outcome)>& emit,
             const std::function<bool(const NamedFile& file)>& toRead, const PartPlan& plan) {
    struct Item {
        NamedFile file;
        SumJob sum;
    };
    SumEach<Item>(
        [&]() -> std::optional<Item> {
            auto file = walk.Next();
            if (!file) {
                return std::nullopt;
            }
            const bool read = file->note.empty() && (!toRead || toRead(*file));
            SumJob sum{file->PathToOpen(), file->origin, !read, plan};
            return Item{std::move(*file), std::move(sum)};
        },
        [&](Item& item, SumOutcome& outcome) {
            if (!item.file.note.empty()) {
                output.Problem(item.file.note);
            } else if (!outcome.skipped.empty()) {
                output.Problem(ShownName(item.file.name) + ": " + outcome.skipped);
            } else {
                emit(item.file, outcome);
            }
        },
        jobs);
}

}  // namespace cli
