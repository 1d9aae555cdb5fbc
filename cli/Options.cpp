#include "cli/Options.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <vector>

namespace cli {
namespace {

struct Flag {
    std::string_view name;
    std::string_view alias;
    void (*apply)(Options& options);
};

constexpr std::array kFlags{
    Flag{"--check", "-c", [](Options& o) { o.mode = Mode::Check; }},
    Flag{"--sfv", "", [](Options& o) { o.mode = Mode::Sfv; }},
    Flag{"--details", "", [](Options& o) { o.mode = Mode::Details; }},
    Flag{"--quiet", "", [](Options& o) { o.quiet = true; }},
    Flag{"--status", "", [](Options& o) { o.status = true; }},
    Flag{"--strict", "", [](Options& o) { o.strict = true; }},
    Flag{"--warn", "-w", [](Options& o) { o.warn = true; }},
    Flag{"--ignore-missing", "", [](Options& o) { o.ignoreMissing = true; }},
    Flag{"--beside-list", "-g", [](Options& o) { o.besideList = true; }},
    Flag{"--help", "", [](Options& o) { o.mode = Mode::Help; }},
    Flag{"--version", "", [](Options& o) { o.mode = Mode::Version; }},
};

bool IsOption(std::string_view argument) {
    return argument.size() > 1 && argument.front() == '-';
}

// "-cw" is "-c -w", as the *sum tools read short options.
std::vector<std::string> Expanded(const std::vector<std::string>& arguments) {
    std::vector<std::string> expanded;
    bool optionsEnded = false;
    for (const std::string& argument : arguments) {
        optionsEnded = optionsEnded || argument == "--";
        if (optionsEnded || !IsOption(argument) || argument.starts_with("--")) {
            expanded.push_back(argument);
            continue;
        }
        for (const char letter : std::string_view(argument).substr(1)) {
            expanded.push_back(std::string("-") + letter);
        }
    }
    return expanded;
}

bool IsModeFlag(const Flag& flag) {
    return flag.name == "--check" || flag.name == "--sfv" || flag.name == "--details";
}

}  // namespace

std::optional<Options> ParseOptions(const std::vector<std::string>& arguments,
                                    std::string& problem) {
    Options options;
    bool optionsEnded = false;
    std::string modeGiven;  // the mode's flag as given, to name it in a clash
    for (const std::string& argument : Expanded(arguments)) {
        if (optionsEnded || !IsOption(argument)) {
            options.names.push_back(argument);
            continue;
        }
        if (argument == "--") {
            optionsEnded = true;
            continue;
        }
        const auto flag = std::find_if(kFlags.begin(), kFlags.end(), [&](const Flag& f) {
            return argument == f.name || (!f.alias.empty() && argument == f.alias);
        });
        if (flag == kFlags.end()) {
            problem = "unknown option '" + argument + "'";
            return std::nullopt;
        }
        if (IsModeFlag(*flag)) {
            const Mode before = options.mode;
            flag->apply(options);
            if (!modeGiven.empty() && options.mode != before) {
                problem = "'" + modeGiven + "' and '" + argument + "' cannot be used together";
                return std::nullopt;
            }
            modeGiven = argument;
            continue;
        }
        flag->apply(options);
        if (options.mode == Mode::Help || options.mode == Mode::Version) {
            return options;
        }
    }
    const bool checkOnly = options.quiet || options.status || options.strict || options.warn ||
                           options.ignoreMissing || options.besideList;
    if (checkOnly && options.mode != Mode::Check) {
        problem =
            "--quiet, --status, --strict, --warn, --ignore-missing and --beside-list go with -c";
        return std::nullopt;
    }
    if (options.mode == Mode::Check && options.names.empty()) {
        options.names.push_back("-");
    }
    if (options.mode == Mode::Details && options.names.size() != 1) {
        problem = "--details takes one file";
        return std::nullopt;
    }
    if (options.names.empty()) {
        options.names.push_back("-");
    }
    return options;
}

}  // namespace cli
