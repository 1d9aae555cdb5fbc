#pragma once
// The details of a check: what the copy button puts on the clipboard and
// what the command line prints for --details.
// Portable.

#include <string>

namespace report {

struct CheckDetails {
    std::string fileName;
    std::string fileSize;
    std::string crc32;
    std::string version;
};

// Five lines separated by CR LF, no line break after the last; the values
// are taken as they stand.
std::string DetailsText(const CheckDetails& details);

}  // namespace report
