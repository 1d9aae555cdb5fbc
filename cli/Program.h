#pragma once
// The command-line companion: checksums of many files, SFV listings, their
// verification, and the window's details of one file.

#include <cstdio>
#include <string>
#include <vector>

#include "cli/Options.h"

namespace cli {

// The name the program gives itself in its messages and listings.
inline constexpr const char* kProgram = "crc32sum";

inline constexpr int kAllGood = 0;
inline constexpr int kSomethingFailed = 1;
inline constexpr int kBadUsage = 2;

// A file's line in the listing the options ask for: SFV, tagged or
// "CRC  NAME", its CRC in hex or base64, ended for -z or not.
std::string ListingLine(const Options& options, bool sfv, const std::string& name,
                        std::uint32_t crc);

// Runs the program on `arguments` (without the program name); answers the
// exit status. Standard input is read where a name is "-".
int Run(const std::vector<std::string>& arguments, std::FILE* out, std::FILE* err);

}  // namespace cli
