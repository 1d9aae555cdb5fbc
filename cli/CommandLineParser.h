#pragma once
// Options read as GNU's getopt_long reads them, so that a command line that
// works with the *sum tools works here: long options spelled out or
// shortened to any unambiguous prefix, their values as `--name=value` or
// `--name value`; short options combined (`-cw`) and their values attached
// (`-j4`) or apart (`-j 4`); operands anywhere; `--` ends the options and
// `-` alone is an operand. Problems are worded as getopt_long words them.

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace cli {

struct OptionSyntax {
    std::string_view longName;  // without the leading "--"
    char shortName = 0;         // 0 when the option has no short form
    bool takesValue = false;
};

struct GivenOption {
    std::size_t index = 0;  // its index in the table handed to the parser
    std::string given;      // as the user wrote it ("-c", "--check", "--ch")
    std::string value;      // empty for an option without a value
};

struct CommandLine {
    std::vector<GivenOption> options;  // in the order given
    std::vector<std::string> operands;
};

// The command line, or nothing after writing why not to `problem`.
std::optional<CommandLine> ParseCommandLine(std::span<const OptionSyntax> syntaxes,
                                            const std::vector<std::string>& arguments,
                                            std::string& problem);

}  // namespace cli
