#pragma once
// One file's sum, or why there is none: what summing a name yields.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "cli/FileSum.h"
#include "cli/NameOrigin.h"
#include "cli/Parts.h"
#include "platform/RuntimeError.h"

namespace cli {

struct SumOutcome {
    std::optional<FileSum> sum;
    std::int32_t error = 0;
    std::string description;
    bool regularFile = false;    // what was read is a regular file opened by name
    std::string skipped;         // why the file was not read, where that is no failure
    std::vector<PartSum> parts;  // what a plan of parts asked for, in order

    bool Missing() const {
        return error == platform::errors::FileNotFound || error == platform::errors::PathNotFound;
    }
    // The system had no descriptor to give: the pool runs the file again
    // with fewer readers, unless it was read alone.
    bool ShortOfDescriptors() const { return error == platform::errors::TooManyFiles; }
};

// Sums the file `path` names, or standard input where `path` is the
// operand that stands for it; `origin` says what the name may be. A file
// that is the program's own output is skipped: read, it would sum output
// still being written. Memory that cannot be had fails that file only.
// With a plan of parts, `parts` holds them (and `sum` the whole read).
// Each file is counted done for the progress line, except one short of
// descriptors: it is counted when run again (one that fails so even read
// alone is reported, but not counted).
SumOutcome SumOf(FileSummer& summer, const std::string& path, NameOrigin origin,
                 const PartPlan& plan = {});

}  // namespace cli
