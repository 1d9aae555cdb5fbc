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
    std::string_view meaning;  // as --help gives it
    void (*apply)(Options& options);
};

constexpr std::array kFlags{
    Flag{"--check", "-c", "verify checksum lists", [](Options& o) { o.mode = Mode::Check; }},
    Flag{"--sfv", "", "print an SFV listing", [](Options& o) { o.mode = Mode::Sfv; }},
    Flag{"--check-names", "", "verify files against the CRC their names carry",
         [](Options& o) { o.mode = Mode::CheckNames; }},
    Flag{"--details", "", "print the details the window copies to the clipboard",
         [](Options& o) { o.mode = Mode::Details; }},
    Flag{"--recursive", "-r", "sum the files in the folders named, and below",
         [](Options& o) { o.recursive = true; }},
    Flag{"--follow-links", "-L", "with -r: follow links to folders found in a tree",
         [](Options& o) { o.followLinks = true; }},
    Flag{"--quiet", "", "with -c or --check-names: print nothing for a file that is OK",
         [](Options& o) { o.quiet = true; }},
    Flag{"--status", "", "with -c or --check-names: print nothing; the exit status tells",
         [](Options& o) { o.status = true; }},
    Flag{"--strict", "", "with -c: a malformed line makes the exit status 1",
         [](Options& o) { o.strict = true; }},
    Flag{"--warn", "-w", "with -c: report each malformed line", [](Options& o) { o.warn = true; }},
    Flag{"--ignore-missing", "", "with -c: skip files that are missing",
         [](Options& o) { o.ignoreMissing = true; }},
    Flag{"--beside-list", "-g", "with -c: look for the names beside the LIST",
         [](Options& o) { o.besideList = true; }},
    Flag{"--progress", "", "show progress on standard error, even when not a terminal",
         [](Options& o) { o.progress = Progress::Always; }},
    Flag{"--no-progress", "", "never show progress",
         [](Options& o) { o.progress = Progress::Never; }},
    Flag{"--help", "", "print this help and stop", [](Options& o) { o.mode = Mode::Help; }},
    Flag{"--version", "", "print the version and stop", [](Options& o) { o.mode = Mode::Version; }},
};

constexpr std::string_view kUsage =
    "Usage: crc32sum [OPTION]... [FILE]...   CRC-32 of each FILE: 'CRC  NAME' lines\n"
    "       crc32sum --sfv [FILE]...         the same as an SFV listing: 'NAME CRC' lines\n"
    "       crc32sum -c [OPTION]... [LIST]...  verify the files named in each LIST\n"
    "       crc32sum --check-names [FILE]...   verify names like 'file [89ABCDEF].mkv'\n"
    "       crc32sum --details FILE          name, size, CRC-32 and version of FILE\n"
    "\n"
    "With no FILE, or where FILE is -, standard input is read; so is a LIST\n"
    "that is -. Names in a LIST are taken relative to the working folder, as\n"
    "the *sum tools take them (with -g, relative to the LIST's own folder).\n"
    "Lists may be SFV or 'CRC  NAME' lines, with ';' or '#' comments.\n"
    "\n";

constexpr std::string_view kExitStatus =
    "\n"
    "Exit status: 0 when every file checked out, 1 when a file failed, was\n"
    "missing or could not be read (or a write failed), 2 for bad usage or an\n"
    "unreadable list.\n";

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
    Options probe;
    flag.apply(probe);
    return probe.mode != Mode::Sums && probe.mode != Mode::Help && probe.mode != Mode::Version;
}

// Why the options do not go together; empty when they do.
std::string Clash(const Options& options) {
    const bool verifying = options.mode == Mode::Check || options.mode == Mode::CheckNames;
    if ((options.quiet || options.status) && !verifying) {
        return "--quiet and --status go with -c or --check-names";
    }
    const bool listOnly =
        options.strict || options.warn || options.ignoreMissing || options.besideList;
    if (listOnly && options.mode != Mode::Check) {
        return "--strict, --warn, --ignore-missing and --beside-list go with -c";
    }
    if (options.recursive && (options.mode == Mode::Check || options.mode == Mode::Details)) {
        return "-r goes with sums, --sfv or --check-names";
    }
    if (options.followLinks && !options.recursive) {
        return "-L goes with -r";
    }
    if (options.mode == Mode::Details && options.names.size() != 1) {
        return "--details takes one file";
    }
    return {};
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
    problem = Clash(options);
    if (!problem.empty()) {
        return std::nullopt;
    }
    if (options.names.empty()) {
        options.names.push_back("-");
    }
    return options;
}

std::string HelpText() {
    std::string text(kUsage);
    for (const Flag& flag : kFlags) {
        std::string line = flag.alias.empty() ? "      " : "  " + std::string(flag.alias) + ", ";
        line += flag.name;
        line.resize(std::max<std::size_t>(line.size() + 2, 24), ' ');
        text += line + std::string(flag.meaning) + "\n";
    }
    return text + std::string(kExitStatus);
}

}  // namespace cli
