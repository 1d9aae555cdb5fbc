#pragma once
// One file's sum, or why there is none: what summing a name yields.

#include <cstdint>
#include <optional>
#include <string>

#include "cli/FileSum.h"
#include "platform/RuntimeError.h"

namespace cli {

struct SumOutcome {
    std::optional<FileSum> sum;
    std::int32_t error = 0;
    std::string description;
    bool regularFile = false;  // what was read is a regular file opened by name

    bool Missing() const {
        return error == platform::errors::FileNotFound || error == platform::errors::PathNotFound;
    }
};

// Sums the file `path` names, or standard input where `path` is the
// operand that stands for it.
SumOutcome SumOf(FileSummer& summer, const std::string& path);

}  // namespace cli
