#include "cli/SumJob.h"

#include <filesystem>

#include "cli/ChecksumList.h"
#include "cli/OrderedWork.h"
#include "cli/StandardInput.h"
#include "platform/Utf8Path.h"

namespace cli {
namespace {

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

}  // namespace

void SumAll(const std::vector<SumJob>& jobs,
            const std::function<void(std::size_t index, SumOutcome& outcome)>& emit,
            SumWork::Pace* pace) {
    SumWork::Run(
        jobs.size(),
        [&jobs](FileSummer& summer, std::size_t i) {
            return jobs[i].unread ? SumOutcome{}
                                  : SumOf(summer, jobs[i].path, jobs[i].origin, jobs[i].plan);
        },
        emit, [&jobs](std::size_t i) { return ReadInOrder(jobs[i]); }, pace);
}

void SumWalk(TreeWalk& walk, Output& output,
             const std::function<void(const NamedFile& file, SumOutcome& outcome)>& emit,
             const std::function<bool(const NamedFile& file)>& toRead, const PartPlan& plan) {
    constexpr std::size_t kBatch = 1024;
    std::vector<NamedFile> files;
    std::vector<SumJob> jobs;
    SumWork::Pace pace;
    for (bool more = true; more;) {
        files.clear();
        jobs.clear();
        while (files.size() < kBatch) {
            auto file = walk.Next();
            if (!file) {
                more = false;
                break;
            }
            const bool read = file->note.empty() && (!toRead || toRead(*file));
            jobs.push_back({file->PathToOpen(), file->origin, !read, plan});
            files.push_back(std::move(*file));
        }
        SumAll(
            jobs,
            [&](std::size_t i, SumOutcome& outcome) {
                if (!files[i].note.empty()) {
                    output.Problem(files[i].note);
                } else if (!outcome.skipped.empty()) {
                    output.Problem(ShownName(files[i].name) + ": " + outcome.skipped);
                } else {
                    emit(files[i], outcome);
                }
            },
            &pace);
    }
}

}  // namespace cli
