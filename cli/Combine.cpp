#include "cli/Combine.h"

#include <algorithm>
#include <map>
#include <vector>

#include "cli/ChecksumList.h"
#include "cli/LineReader.h"
#include "cli/PartJoin.h"
#include "cli/Program.h"
#include "platform/RuntimeError.h"
#include "platform/SequentialFile.h"

namespace cli {
namespace {

// The files of all lists, in the order each first appears.
class Gathered {
public:
    void Add(const std::string& name, const PartSum& part) {
        auto [at, added] = joins_.try_emplace(name);
        if (added) {
            order_.push_back(name);
        }
        at->second.Add(part);
    }

    const std::vector<std::string>& Names() const { return order_; }
    const PartJoin& Of(const std::string& name) const { return joins_.at(name); }

private:
    std::map<std::string, PartJoin> joins_;
    std::vector<std::string> order_;
};

// Reads one list's part lines; answers kBadUsage when it cannot be read or
// holds none.
int ReadList(const std::string& list, Gathered& gathered, Output& output) {
    const bool fromInput = IsStandardInput(list);
    const std::string shownName = fromInput ? "standard input" : ShownName(list);
    try {
        platform::SequentialFile file = fromInput ? platform::SequentialFile::StandardInput()
                                                  : platform::SequentialFile::Open(list);
        LineReader lines(file);
        int parts = 0;
        while (const auto line = lines.Next()) {
            if (line->endless) {
                output.Problem(shownName + ": not a list of parts");
                return kBadUsage;
            }
            ListEntry entry;
            if (ParseListLine(line->text, entry) == LineKind::Entry && entry.part) {
                gathered.Add(entry.name, *entry.part);
                ++parts;
            }
        }
        if (parts == 0) {
            output.Problem(shownName + ": no part lines found");
            return kBadUsage;
        }
        return kAllGood;
    } catch (const platform::RuntimeError& error) {
        output.Problem(shownName + ": " + error.Description());
        return kBadUsage;
    }
}

}  // namespace

int CombineParts(Output& output, const Options& options) {
    Gathered gathered;
    int status = kAllGood;
    for (const std::string& list : options.names) {
        status = std::max(status, ReadList(list, gathered, output));
    }
    for (const std::string& name : gathered.Names()) {
        std::string problem;
        const auto crc = gathered.Of(name).Join(problem);
        if (!crc) {
            output.Problem(ShownName(name) + ": " + problem);
            status = std::max(status, kSomethingFailed);
            continue;
        }
        output.Line(ListingLine(options, options.sfvLines, name, *crc));
    }
    return status;
}

}  // namespace cli
