#include "cli/NameCheck.h"

#include <algorithm>

#include "cli/CrcText.h"
#include "cli/Program.h"
#include "cli/SumJob.h"
#include "cli/TreeWalk.h"
#include "cli/Verdicts.h"

namespace cli {
namespace {

#ifdef _WIN32
constexpr std::string_view kSeparators = "/\\";
#else
constexpr std::string_view kSeparators = "/";
#endif

// Eight hex digits between `open` and its closing mark, at `at`.
std::optional<std::uint32_t> GroupAt(std::string_view name, std::size_t at) {
    const char close = name[at] == '[' ? ']' : ')';
    if (at + kCrcTextLength + 1 >= name.size() || name[at + kCrcTextLength + 1] != close) {
        return std::nullopt;
    }
    std::uint32_t crc = 0;
    if (!ParseHexCrc(name.substr(at + 1, kCrcTextLength), crc)) {
        return std::nullopt;
    }
    return crc;
}

}  // namespace

std::optional<std::uint32_t> ChecksumInName(std::string_view path) {
    const std::size_t lastSeparator = path.find_last_of(kSeparators);
    const std::string_view name =
        lastSeparator == std::string_view::npos ? path : path.substr(lastSeparator + 1);
    for (std::size_t at = name.find_last_of("[("); at != std::string_view::npos;
         at = at == 0 ? std::string_view::npos : name.find_last_of("[(", at - 1)) {
        if (const auto crc = GroupAt(name, at)) {
            return crc;
        }
    }
    return std::nullopt;
}

int CheckNames(Output& output, const Options& options) {
    Verdicts verdicts(output, options);
    TreeWalk walk(options.names, options.recursive, options.followLinks);
    int status = kAllGood;
    SumWalk(
        walk, output, options.jobs,
        [&](const NamedFile& file, SumOutcome& outcome) {
            const auto expected = ChecksumInName(file.name);
            status = std::max(status, expected ? verdicts.Judge(file.name, *expected, outcome)
                                               : verdicts.NoChecksum(file.name));
        },
        [](const NamedFile& file) { return ChecksumInName(file.name).has_value(); });
    if (walk.Failed()) {
        status = std::max(status, kSomethingFailed);
    }
    verdicts.Summarise(status);
    return status;
}

}  // namespace cli
