#include "cli/ProgressPolicy.h"

#include <filesystem>

#include "cli/StandardInput.h"
#include "platform/Terminal.h"
#include "platform/Utf8Path.h"

namespace cli {

ProgressTotals TotalsOf(const Options& options) {
    if (options.recursive || (options.mode != Mode::Sums && options.mode != Mode::Sfv)) {
        return {};
    }
    std::int64_t bytes = 0;
    for (const std::string& name : options.names) {
        std::error_code error;
        const auto path = platform::PathFromUtf8(name);
        if (IsStandardInput(name) || !std::filesystem::is_regular_file(path, error)) {
            return {std::nullopt, std::ssize(options.names)};
        }
        const std::uintmax_t size = std::filesystem::file_size(path, error);
        if (error) {
            return {std::nullopt, std::ssize(options.names)};  // gone meanwhile: no total
        }
        bytes += static_cast<std::int64_t>(size);
    }
    return {bytes, std::ssize(options.names)};
}

bool ShowsProgress(const Options& options, std::FILE* err) {
    if (options.mode == Mode::Help || options.mode == Mode::Version) {
        return false;
    }
    return options.progress == Progress::Always ||
           (options.progress == Progress::OnATerminal && platform::IsTerminal(err));
}

}  // namespace cli
