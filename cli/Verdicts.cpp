#include "cli/Verdicts.h"

#include "cli/ChecksumList.h"
#include "cli/Program.h"

namespace cli {

int Verdicts::Judge(const std::string& name, std::uint32_t expected, const SumOutcome& outcome,
                    const std::string& shown) {
    if (!outcome.sum) {
        const bool missing = outcome.Missing();
        if (missing && options_.ignoreMissing) {
            return kAllGood;
        }
        // Why, on standard error as the *sum tools say it; the verdict
        // line in its place among the others.
        output_.Problem(ShownName(name) + ": " + outcome.description);
        Report(name, missing ? "missing" : "FAILED open or read", shown);
        ++(missing ? missing_ : unreadable_);
        ++verified_;
        return kSomethingFailed;
    }
    return Verdict(name, outcome.sum->crc == expected, shown);
}

int Verdicts::Verdict(const std::string& name, bool matches, const std::string& shown) {
    ++verified_;
    if (!matches) {
        Report(name, "FAILED", shown);
        ++failed_;
        return kSomethingFailed;
    }
    if (!options_.quiet) {
        Report(name, "OK", shown);
    }
    ++ok_;
    return kAllGood;
}

int Verdicts::NoChecksum(const std::string& name) {
    Report(name, "no checksum in the name");
    ++unnamed_;
    return kSomethingFailed;
}

void Verdicts::Malformed(const std::string& list, int number) {
    ++malformed_;
    if (options_.warn) {
        output_.Problem(list + ": " + std::to_string(number) +
                        ": improperly formatted checksum line");
    }
}

void Verdicts::Report(const std::string& name, const std::string& verdict,
                      const std::string& shown) {
    if (!options_.status) {
        output_.Line((shown.empty() ? ShownName(name) : shown) + ": " + verdict);
    }
}

void Verdicts::Summarise(int status) {
    if (options_.status || (options_.quiet && status == kAllGood)) {
        return;
    }
    const int total = ok_ + failed_ + missing_ + unreadable_;
    std::string summary = std::to_string(total) + " checked: " + std::to_string(ok_) + " OK, " +
                          std::to_string(failed_) + " FAILED, " + std::to_string(missing_) +
                          " missing";
    if (unreadable_ > 0) {
        summary += ", " + std::to_string(unreadable_) + " unreadable";
    }
    if (malformed_ > 0) {
        summary += ", " + std::to_string(malformed_) + " malformed";
    }
    if (unnamed_ > 0) {
        summary += ", " + std::to_string(unnamed_) + " without a checksum in the name";
    }
    output_.Line(summary);
}

}  // namespace cli
