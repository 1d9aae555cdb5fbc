#pragma once
// The details of a check as the copy button puts them on the clipboard.
// Portable.

#include <string>

namespace window {

struct CheckDetails {
    std::string fileName;
    std::string fileSize;
    std::string crc32;
    std::string version;
};

// Five lines separated by CR LF, no line break after the last; the values
// are taken as they stand.
std::string DetailsText(const CheckDetails& details);

}  // namespace window
