#pragma once
// The verdicts of a verification (-c, --check-names): a line per file in
// its place among the others ("NAME: OK", "NAME: FAILED", ...), the reason
// for a file that could not be read on standard error, and the summary.

#include <cstdint>
#include <string>

#include "cli/Options.h"
#include "cli/Output.h"
#include "cli/SumOutcome.h"

namespace cli {

class Verdicts {
public:
    Verdicts(Output& output, const Options& options) : output_(output), options_(options) {}

    // The verdict on a file expected to sum to `expected`; answers the exit
    // status it calls for.
    // `shown`, where given, names the file in the verdict line instead
    // (a part of it: "NAME (START+LENGTH)").
    int Judge(const std::string& name, std::uint32_t expected, const SumOutcome& outcome,
              const std::string& shown = {});
    // The verdict on a file that was read: OK or FAILED.
    int Verdict(const std::string& name, bool matches, const std::string& shown = {});
    // A file that carries no checksum to verify it against.
    int NoChecksum(const std::string& name);
    // A line of a list that is not a checksum line.
    void Malformed(const std::string& list, int number);

    // Files looked at so far (a missing one skipped with --ignore-missing
    // is not).
    int Verified() const { return verified_; }

    // "N checked: ..." unless --status, or --quiet and all is well.
    void Summarise(int status);

private:
    void Report(const std::string& name, const std::string& verdict, const std::string& shown = {});

    Output& output_;
    const Options& options_;
    int ok_ = 0, failed_ = 0, missing_ = 0, unreadable_ = 0, malformed_ = 0, unnamed_ = 0;
    int verified_ = 0;
};

}  // namespace cli
