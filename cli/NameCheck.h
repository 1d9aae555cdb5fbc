#pragma once
// --check-names: files whose names carry their CRC-32, as in
// "episode [89ABCDEF].mkv", are verified against it.

#include <cstdint>
#include <optional>
#include <string_view>

#include "cli/Options.h"
#include "cli/Output.h"

namespace cli {

// The CRC-32 a file's own name carries (its folders' names do not count):
// eight hex digits in brackets or parentheses, the last such group when
// there are several; none when the name has no such group.
std::optional<std::uint32_t> ChecksumInName(std::string_view path);

int CheckNames(Output& output, const Options& options);

}  // namespace cli
