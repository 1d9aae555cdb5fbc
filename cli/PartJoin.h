#pragma once
// The parts of one file, gathered and joined: the rule of --combine apart
// from reading lists and printing.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "cli/Parts.h"

namespace cli {

class PartJoin {
public:
    // Adds a part; one the join already holds (same range and CRC) changes
    // nothing.
    void Add(const PartSum& part);

    // The CRC of the whole, or nothing after writing why not to `problem`
    // ("bytes 10 to 19 are in no part").
    std::optional<std::uint32_t> Join(std::string& problem) const;

private:
    std::vector<PartSum> parts_;
};

}  // namespace cli
