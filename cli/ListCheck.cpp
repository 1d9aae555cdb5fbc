#include "cli/ListCheck.h"

#include <algorithm>
#include <filesystem>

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
    // holds no checksum line at all. Its lines are one stream of jobs: the
    // entries are summed on the pool's readers, and what a line that is no
    // entry brings is told in its place among their verdicts.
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
            bool endless = false;
            ListStyle style = ListStyle::Undecided;
            SumEach<Line>(
                [&]() -> std::optional<Line> {
                    const auto line = endless ? std::nullopt : lines.Next();
                    if (!line) {
                        return std::nullopt;
                    }
                    Line item{++number, LineKind::Ignored, {}, {"", NameOrigin::List, true, {}}};
                    if (line->endless) {
                        endless = true;  // read no further; told in its place
                        item.endless = true;
                        return item;
                    }
                    item.kind = ParseListLine(line->text, item.entry, &style);
                    if (line->tooLong && item.kind != LineKind::Ignored) {
                        item.kind = LineKind::Unrecognised;  // no checksum line is that long
                    }
                    if (item.kind == LineKind::Entry) {
                        ++entries;
                        item.sum = {place.PathOf(item.entry.name), NameOrigin::List, false,
                                    PlanOf(item.entry)};
                    }
                    return item;
                },
                [&](Line& line, SumOutcome& outcome) {
                    if (line.endless) {
                        output_.Problem(shownName + ": line " + std::to_string(line.number) +
                                        " is longer than " + std::to_string(kEndlessLine >> 20) +
                                        " MiB: not a checksum list");
                    } else if (line.kind == LineKind::Entry) {
                        status = std::max(status, Judge(line.entry, outcome));
                    } else if (line.kind == LineKind::Unrecognised) {
                        verdicts_.Malformed(shownName, line.number);
                        ++malformed;
                        status = std::max(status, options_.strict ? kSomethingFailed : kAllGood);
                    }
                },
                options_.jobs);
            if (malformed > 0 && options_.quiet && !options_.status) {
                // The count the summary would have told, as sha256sum tells it.
                output_.Problem(shownName + ": " + std::to_string(malformed) +
                                (malformed == 1 ? " line is" : " lines are") +
                                " improperly formatted");
            }
            if (endless) {
                return kBadUsage;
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
    // A line of the list as a job: an entry to sum, or what else it was.
    struct Line {
        int number = 0;
        LineKind kind = LineKind::Ignored;
        ListEntry entry;
        SumJob sum;
        bool endless = false;
    };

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
