#pragma once
// Parts of a file: a byte range summed on its own, written as a part line
// "START+LENGTH/SIZE  CRC  NAME" (the leading field keeps it from ever
// reading as a "CRC  NAME" line). Parts of one file summed anywhere join
// into the whole file's CRC (see Combine.h).

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "cli/FileSum.h"

namespace cli {

// The bytes to sum of each file: one range (--range), or every part of a
// given size (--part-size), or, with neither, the whole file.
struct PartPlan {
    std::int64_t start = 0;
    std::optional<std::int64_t> length;  // none: to the end
    bool range = false;
    std::int64_t partSize = 0;  // 0: no parts

    bool Whole() const { return !range && partSize == 0; }
};

// A part as summed or as listed: where it starts, the CRC and length of its
// bytes, and the file's size when it was read.
struct PartSum {
    std::int64_t start = 0;
    FileSum sum;  // sum.length: the bytes actually summed
    std::int64_t size = 0;
};

// "1073741824", "512K", "4g": a count of bytes, with K, M, G or T (either
// case) for powers of 1024; nothing for anything else or an overflow.
std::optional<std::int64_t> ParseByteCount(std::string_view text);

// "START:LENGTH" or "START:" (to the end).
bool ParseRange(std::string_view text, PartPlan& plan);

// "START+LENGTH/SIZE", the leading field of a part line.
std::string PartField(const PartSum& part);
// Reads the leading field; false when `text` is none.
bool ParsePartField(std::string_view text, PartSum& part);

// "NAME (START+LENGTH)", as verdicts on a part name it.
std::string PartShownName(const std::string& shownName, const PartSum& part);

}  // namespace cli
