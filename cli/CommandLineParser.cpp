#include "cli/CommandLineParser.h"

#include <algorithm>

namespace cli {
namespace {

class Parser {
public:
    Parser(std::span<const OptionSyntax> syntaxes, const std::vector<std::string>& arguments)
        : syntaxes_(syntaxes), arguments_(arguments) {}

    std::optional<CommandLine> Parse(std::string& problem) {
        for (next_ = 0; next_ < arguments_.size() && problem_.empty();) {
            const std::string& argument = arguments_[next_++];
            if (argument == "--") {
                line_.operands.insert(line_.operands.end(), arguments_.begin() + next_,
                                      arguments_.end());
                break;
            }
            if (argument.starts_with("--")) {
                Long(std::string_view(argument).substr(2));
            } else if (argument.size() > 1 && argument.front() == '-') {
                Shorts(std::string_view(argument).substr(1));
            } else {
                line_.operands.push_back(argument);
            }
        }
        if (!problem_.empty()) {
            problem = problem_;
            return std::nullopt;
        }
        return line_;
    }

private:
    // "--name", "--name=value", "--na" for any name it alone begins.
    void Long(std::string_view text) {
        const std::size_t equals = text.find('=');
        const std::string_view name = text.substr(0, equals);
        const std::optional<std::size_t> found = LongOption(name);
        if (!found) {
            return;
        }
        const std::string given = "--" + std::string(name);
        const std::string full = "--" + std::string(syntaxes_[*found].longName);
        if (equals != std::string_view::npos) {
            if (!syntaxes_[*found].takesValue) {
                problem_ = "option '" + full + "' doesn't allow an argument";
                return;
            }
            line_.options.push_back({*found, given, std::string(text.substr(equals + 1))});
        } else if (syntaxes_[*found].takesValue) {
            if (next_ == arguments_.size()) {
                problem_ = "option '" + full + "' requires an argument";
                return;
            }
            line_.options.push_back({*found, given, arguments_[next_++]});
        } else {
            line_.options.push_back({*found, given, {}});
        }
    }

    // The option `name` names exactly, or alone begins.
    std::optional<std::size_t> LongOption(std::string_view name) {
        std::vector<std::size_t> candidates;
        for (std::size_t i = 0; i < syntaxes_.size(); ++i) {
            if (syntaxes_[i].longName == name) {
                return i;
            }
            if (!name.empty() && syntaxes_[i].longName.starts_with(name)) {
                candidates.push_back(i);
            }
        }
        if (candidates.size() == 1) {
            return candidates.front();
        }
        if (candidates.empty()) {
            problem_ = "unrecognized option '--" + std::string(name) + "'";
            return std::nullopt;
        }
        problem_ = "option '--" + std::string(name) + "' is ambiguous; possibilities:";
        for (const std::size_t i : candidates) {
            problem_ += " '--" + std::string(syntaxes_[i].longName) + "'";
        }
        return std::nullopt;
    }

    // "-cw" is "-c -w"; a letter that takes a value takes the rest of the
    // argument, or else the next argument.
    void Shorts(std::string_view letters) {
        for (std::size_t at = 0; at < letters.size(); ++at) {
            const char letter = letters[at];
            const auto found = std::find_if(
                syntaxes_.begin(), syntaxes_.end(),
                [&](const OptionSyntax& s) { return s.shortName != 0 && s.shortName == letter; });
            if (found == syntaxes_.end()) {
                problem_ = std::string("invalid option -- '") + letter + "'";
                return;
            }
            GivenOption option{
                static_cast<std::size_t>(found - syntaxes_.begin()), std::string("-") + letter, {}};
            if (found->takesValue) {
                if (at + 1 < letters.size()) {
                    option.value = std::string(letters.substr(at + 1));
                } else if (next_ < arguments_.size()) {
                    option.value = arguments_[next_++];
                } else {
                    problem_ = std::string("option requires an argument -- '") + letter + "'";
                    return;
                }
                line_.options.push_back(std::move(option));
                return;
            }
            line_.options.push_back(std::move(option));
        }
    }

    std::span<const OptionSyntax> syntaxes_;
    const std::vector<std::string>& arguments_;
    std::size_t next_ = 0;
    CommandLine line_;
    std::string problem_;
};

}  // namespace

std::optional<CommandLine> ParseCommandLine(std::span<const OptionSyntax> syntaxes,
                                            const std::vector<std::string>& arguments,
                                            std::string& problem) {
    return Parser(syntaxes, arguments).Parse(problem);
}

}  // namespace cli
