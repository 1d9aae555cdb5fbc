#include "cli/ListCheck.h"

#include <algorithm>
#include <filesystem>
#include <vector>

#include "cli/ChecksumList.h"
#include "cli/LineReader.h"
#include "cli/Program.h"
#include "cli/SumJob.h"
#include "cli/Verdicts.h"
#include "platform/SequentialFile.h"
#include "platform/Utf8Path.h"

namespace cli {
namespace {

// Where a list's entry is: in the working folder, as the *sum tools look;
// with --beside-list, beside a list that is a regular file.
class EntryPlace {
public:
    EntryPlace(const std::string& list, bool listIsRegular, bool besideList)
        : folder_(listIsRegular && besideList ? platform::PathFromUtf8(list).parent_path()
                                              : std::filesystem::path()) {}

    std::string PathOf(const std::string& name) const {
        const auto path = platform::PathFromUtf8(name);
        if (path.is_absolute() || folder_.empty()) {
            return name;
        }
        return platform::Utf8FromPath(folder_ / path);
    }

private:
    std::filesystem::path folder_;
};

class ListCheck {
public:
    ListCheck(const Options& options, Output& output, Verdicts& verdicts)
        : options_(options), output_(output), verdicts_(verdicts) {}

    // Verifies one list; answers kBadUsage when the list cannot be read or
    // holds no checksum line at all.
    int Run(const std::string& list) {
        const bool fromInput = IsStandardInput(list);
        const std::string shownName = fromInput ? "standard input" : ShownName(list);
        const int verifiedBefore = verdicts_.Verified();
        try {
            platform::SequentialFile file = fromInput ? platform::SequentialFile::StandardInput()
                                                      : platform::SequentialFile::Open(list);
            const EntryPlace place(list, !fromInput && file.IsRegularFile(), options_.besideList);
            LineReader lines(file);
            int entries = 0, status = kAllGood, number = 0, malformed = 0;
            ListStyle style = ListStyle::Undecided;
            std::vector<ListEntry> batch;
            while (const auto line = lines.Next()) {
                ++number;
                if (line->endless) {
                    status = std::max(status, VerifyBatch(batch, place));
                    output_.Problem(shownName + ": line " + std::to_string(number) +
                                    " is longer than " + std::to_string(kEndlessLine >> 20) +
                                    " MiB: not a checksum list");
                    return kBadUsage;
                }
                ListEntry entry;
                LineKind kind = ParseListLine(line->text, entry, &style);
                if (line->tooLong && kind != LineKind::Ignored) {
                    kind = LineKind::Unrecognised;  // no checksum line is that long
                }
                if (kind == LineKind::Entry) {
                    ++entries;
                    batch.push_back(std::move(entry));
                    if (batch.size() == kBatch) {
                        status = std::max(status, VerifyBatch(batch, place));
                    }
                } else if (kind == LineKind::Unrecognised) {
                    if (options_.warn) {  // after the results of the lines before it
                        status = std::max(status, VerifyBatch(batch, place));
                    }
                    verdicts_.Malformed(shownName, number);
                    ++malformed;
                    status = std::max(status, options_.strict ? kSomethingFailed : kAllGood);
                }
            }
            status = std::max(status, VerifyBatch(batch, place));
            if (malformed > 0 && options_.quiet && !options_.status) {
                // The count the summary would have told, as sha256sum tells it.
                output_.Problem(shownName + ": " + std::to_string(malformed) +
                                (malformed == 1 ? " line is" : " lines are") +
                                " improperly formatted");
            }
            if (entries == 0) {
                output_.Problem(shownName + ": no checksum lines found");
                return kBadUsage;
            }
            if (options_.ignoreMissing && verdicts_.Verified() == verifiedBefore) {
                output_.Problem(shownName + ": no file was verified");
                return std::max(status, kSomethingFailed);
            }
            return status;
        } catch (const platform::RuntimeError& error) {
            output_.Problem(shownName + ": " + error.Description());
            return kBadUsage;
        }
    }

private:
    // Entries are verified a batch at a time, on every core, so that a long
    // list takes neither one core's time nor unbounded memory.
    static constexpr std::size_t kBatch = 256;

    int VerifyBatch(std::vector<ListEntry>& batch, const EntryPlace& place) {
        std::vector<SumJob> jobs;
        jobs.reserve(batch.size());
        for (const ListEntry& entry : batch) {
            jobs.push_back({place.PathOf(entry.name), NameOrigin::List, false, PlanOf(entry)});
        }
        int status = kAllGood;
        SumAll(
            jobs,
            [&](std::size_t i, SumOutcome& outcome) {
                status = std::max(status, Judge(batch[i], outcome));
            },
            &pace_);
        batch.clear();
        return status;
    }

    // A part line's bytes are read and compared alone: all of them must be
    // there, and the part that ends the file must find it ending there.
    static PartPlan PlanOf(const ListEntry& entry) {
        PartPlan plan;
        if (entry.part) {
            plan.range = true;
            plan.start = entry.part->start;
            plan.length = entry.part->sum.length;
        }
        return plan;
    }

    int Judge(const ListEntry& entry, SumOutcome& outcome) {
        if (!entry.part) {
            return verdicts_.Judge(entry.name, entry.crc, outcome);
        }
        const PartSum& listed = *entry.part;
        const std::string shown = PartShownName(ShownName(entry.name), listed);
        if (!outcome.sum || outcome.parts.empty()) {
            return verdicts_.Judge(entry.name, entry.crc, outcome, shown);
        }
        const PartSum& read = outcome.parts.front();
        const bool endsTheFile = listed.start + listed.sum.length == listed.size;
        const bool whole =
            read.sum.length == listed.sum.length && (!endsTheFile || read.size == listed.size);
        return verdicts_.Verdict(entry.name, whole && read.sum.crc == listed.sum.crc, shown);
    }

    const Options& options_;
    Output& output_;
    Verdicts& verdicts_;
    SumWork::Pace pace_;
};

}  // namespace

int CheckLists(Output& output, const Options& options) {
    Verdicts verdicts(output, options);
    ListCheck check(options, output, verdicts);
    int status = kAllGood;
    for (const std::string& list : options.names) {
        status = std::max(status, check.Run(list));
    }
    verdicts.Summarise(status);
    return status;
}

}  // namespace cli
