#include "cli/PartJoin.h"

#include <algorithm>
#include <map>

#include "engine/cCRC32.h"

namespace cli {
namespace {

std::string Bytes(std::int64_t first, std::int64_t last) {
    return "bytes " + std::to_string(first) + " to " + std::to_string(last);
}

bool Before(const PartSum& a, const PartSum& b) {
    return a.start != b.start             ? a.start < b.start
           : a.sum.length != b.sum.length ? a.sum.length < b.sum.length
           : a.sum.crc != b.sum.crc       ? a.sum.crc < b.sum.crc
                                          : a.size < b.size;
}

bool Same(const PartSum& a, const PartSum& b) {
    return a.start == b.start && a.sum.length == b.sum.length && a.sum.crc == b.sum.crc &&
           a.size == b.size;
}

}  // namespace

void PartJoin::Add(const PartSum& part) {
    parts_.push_back(part);
}

// Parts are put in order and walked once; a run of parts of one length
// (all but the last, as --part-size makes them) shares one shift.
std::optional<std::uint32_t> PartJoin::Join(std::string& problem) const {
    std::vector<PartSum> parts = parts_;
    std::sort(parts.begin(), parts.end(), Before);
    parts.erase(std::unique(parts.begin(), parts.end(), Same), parts.end());
    const std::int64_t size = parts.front().size;
    for (const PartSum& part : parts) {
        if (part.size != size) {
            problem = "the parts disagree on its size (" + std::to_string(size) + " and " +
                      std::to_string(part.size) + " bytes)";
            return std::nullopt;
        }
    }
    std::map<std::int64_t, cCRC32::LengthShift> shifts;
    std::uint32_t crc = 0;
    std::int64_t covered = 0;
    for (const PartSum& part : parts) {
        const std::int64_t end = part.start + part.sum.length;
        if (part.start > covered) {
            problem = Bytes(covered, part.start - 1) + " are in no part";
            return std::nullopt;
        }
        if (part.start < covered && part.sum.length > 0) {
            problem = Bytes(part.start, std::min(covered, end) - 1) + " are in more than one part";
            return std::nullopt;
        }
        if (part.sum.length == 0) {
            continue;
        }
        auto shift = shifts.find(part.sum.length);
        if (shift == shifts.end()) {
            shift = shifts
                        .emplace(part.sum.length,
                                 cCRC32::LengthShift(static_cast<std::uint64_t>(part.sum.length)))
                        .first;
        }
        crc = shift->second.Combine(crc, part.sum.crc);
        covered = end;
    }
    if (covered < size) {
        problem = Bytes(covered, size - 1) + " are in no part";
        return std::nullopt;
    }
    return crc;
}

}  // namespace cli
