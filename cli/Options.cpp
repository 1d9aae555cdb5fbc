#include "cli/Options.h"

#include <algorithm>
#include <array>
#include <string_view>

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
    Flag{"--help", "", [](Options& o) { o.mode = Mode::Help; }},
    Flag{"--version", "", [](Options& o) { o.mode = Mode::Version; }},
};

bool IsOption(std::string_view argument) {
    return argument.size() > 1 && argument.front() == '-';
}

}  // namespace

std::optional<Options> ParseOptions(const std::vector<std::string>& arguments,
                                    std::string& problem) {
    Options options;
    bool optionsEnded = false;
    for (const std::string& argument : arguments) {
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
        flag->apply(options);
        if (options.mode == Mode::Help || options.mode == Mode::Version) {
            return options;
        }
    }
    const bool checkOnly = options.quiet || options.status || options.strict || options.warn;
    if (checkOnly && options.mode != Mode::Check) {
        problem = "--quiet, --status, --strict and --warn go with -c";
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
