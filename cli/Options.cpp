#include "cli/Options.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <vector>

#include "cli/CommandLineParser.h"

namespace cli {
namespace {

// A set of modes, one bit each.
using Modes = unsigned;
constexpr Modes Bit(Mode mode) {
    return 1u << static_cast<unsigned>(mode);
}
constexpr Modes kSumming = Bit(Mode::Sums) | Bit(Mode::Sfv);
constexpr Modes kVerifying = Bit(Mode::Check) | Bit(Mode::CheckNames);
constexpr Modes kJoining = Bit(Mode::Sums) | Bit(Mode::Combine);
constexpr Modes kAnyMode = ~0u;

// A flag: how it is written, what it does, and which modes it goes with.
// A flag that sets a mode goes with every other flag that goes with that
// mode; one that `needs` another is given only beside it, one with
// `notWith` never beside those.
struct Flag {
    OptionSyntax syntax;
    std::optional<Mode> sets;  // the mode it chooses, if any
    bool Options::*turnsOn;    // the switch it turns on, if any
    std::optional<Progress> progress;
    Modes goesWith;
    std::string_view needs;    // the long name of a flag it needs, if any
    std::string_view meaning;  // as --help gives it
    bool (*takeValue)(Options& options, std::string_view value) = nullptr;
    std::string_view valueName = {};  // as --help shows it
    std::string_view notWith = {};    // long names, blank-separated
    std::string_view valueRule = {};  // what a good value is, told with a bad one
};

// A flag that takes a value, read by `take`.
constexpr Flag ValueFlag(std::string_view name, char letter, std::string_view valueName,
                         Modes goesWith, bool (*take)(Options&, std::string_view),
                         std::string_view notWith, std::string_view meaning,
                         std::string_view valueRule = {}) {
    return {{name, letter, true},
            std::nullopt,
            nullptr,
            std::nullopt,
            goesWith,
            {},
            meaning,
            take,
            valueName,
            notWith,
            valueRule};
}

// A count of 1 .. kMostJobs, written in decimal digits only.
bool TakeJobs(Options& options, std::string_view value) {
    unsigned count = 0;
    if (value.empty() || value.size() > 3 ||
        !std::all_of(value.begin(), value.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        return false;
    }
    for (const char digit : value) {
        count = count * 10 + static_cast<unsigned>(digit - '0');
    }
    options.jobs = count;
    return count >= 1 && count <= kMostJobs;
}

bool TakeRange(Options& options, std::string_view value) {
    return ParseRange(value, options.parts);
}

bool TakePartSize(Options& options, std::string_view value) {
    const auto size = ParseByteCount(value);
    options.parts.partSize = size.value_or(0);
    return size && *size > 0;
}

constexpr Flag ModeFlag(std::string_view name, char letter, Mode mode, std::string_view meaning) {
    return {{name, letter}, mode, nullptr, std::nullopt, kAnyMode, {}, meaning};
}

constexpr Flag Switch(std::string_view name, char letter, bool Options::*turnsOn, Modes goesWith,
                      std::string_view meaning, std::string_view needs = {}) {
    return {{name, letter}, std::nullopt, turnsOn, std::nullopt, goesWith, needs, meaning};
}

constexpr Flag ProgressFlag(std::string_view name, Progress progress, std::string_view meaning) {
    return {{name}, std::nullopt, nullptr, progress, kAnyMode, {}, meaning};
}

// A flag that scripts written for the *sum tools pass and that changes
// nothing here.
constexpr Flag Accepted(std::string_view name, char letter, std::string_view meaning) {
    return {{name, letter}, std::nullopt, nullptr, std::nullopt, kSumming, {}, meaning};
}

constexpr std::array kFlags{
    ModeFlag("check", 'c', Mode::Check, "verify checksum lists"),
    ModeFlag("sfv", 0, Mode::Sfv, "print an SFV listing"),
    ModeFlag("check-names", 0, Mode::CheckNames, "verify files against the CRC their names carry"),
    ModeFlag("details", 0, Mode::Details, "print the details the window copies to the clipboard"),
    ModeFlag("combine", 0, Mode::Combine, "join part lines into the CRC of each whole file"),
    Switch("recursive", 'r', &Options::recursive, kSumming | Bit(Mode::CheckNames),
           "sum the files in the folders named, and below"),
    Switch("follow-links", 'L', &Options::followLinks, kAnyMode,
           "follow links to folders found in a tree", "recursive"),
    ValueFlag("range", 0, "START:LENGTH", Bit(Mode::Sums), TakeRange, "tag base64 part-size",
              "sum only those bytes of each file: a part line",
              "START:LENGTH or START:, in bytes or with K, M, G, T"),
    ValueFlag("part-size", 0, "SIZE", Bit(Mode::Sums), TakePartSize, "tag base64",
              "print a part line for every SIZE bytes of each file",
              "a size above 0, in bytes or with K, M, G, T"),
    Switch("tag", 0, &Options::tag, kJoining, "print 'CRC32 (NAME) = CRC' lines"),
    Switch("base64", 0, &Options::base64, kJoining, "print each CRC in base64"),
    Switch("zero", 'z', &Options::zero, kSumming | Bit(Mode::Combine),
           "end each line with NUL, not a line feed, and leave names unescaped"),
    Accepted("binary", 'b', "accepted for scripts: files are read as they are"),
    Accepted("text", 't', "accepted for scripts: files are read as they are"),
    Switch("quiet", 0, &Options::quiet, kVerifying, "print nothing for a file that is OK"),
    Switch("status", 0, &Options::status, kVerifying, "print nothing; the exit status tells"),
    Switch("strict", 0, &Options::strict, Bit(Mode::Check),
           "a malformed line makes the exit status 1"),
    Switch("warn", 'w', &Options::warn, Bit(Mode::Check), "report each malformed line"),
    Switch("ignore-missing", 0, &Options::ignoreMissing, Bit(Mode::Check),
           "skip files that are missing"),
    Switch("beside-list", 'g', &Options::besideList, Bit(Mode::Check),
           "look for the names beside the LIST"),
    ValueFlag("jobs", 'j', "N", kSumming | kVerifying, TakeJobs, "",
              "read with N readers at once (1 suits a spinning disk)", "a count of 1 to 64"),
    ProgressFlag("progress", Progress::Always,
                 "show progress on standard error, even when not a terminal"),
    ProgressFlag("no-progress", Progress::Never, "never show progress"),
    ModeFlag("help", 0, Mode::Help, "print this help and stop"),
    ModeFlag("version", 0, Mode::Version, "print the version and stop"),
};

void Apply(const Flag& flag, Options& options) {
    if (flag.sets) {
        options.mode = *flag.sets;
    }
    if (flag.turnsOn != nullptr) {
        options.*flag.turnsOn = true;
    }
    if (flag.progress) {
        options.progress = *flag.progress;
    }
}

constexpr std::array<OptionSyntax, kFlags.size()> Syntaxes() {
    std::array<OptionSyntax, kFlags.size()> syntaxes{};
    for (std::size_t i = 0; i < kFlags.size(); ++i) {
        syntaxes[i] = kFlags[i].syntax;
    }
    return syntaxes;
}
constexpr std::array kSyntaxes = Syntaxes();

constexpr std::string_view kUsage =
    "Usage: crc32sum [OPTION]... [FILE]...   CRC-32 of each FILE: 'CRC  NAME' lines\n"
    "       crc32sum --sfv [FILE]...         the same as an SFV listing: 'NAME CRC' lines\n"
    "       crc32sum -c [OPTION]... [LIST]...  verify the files named in each LIST\n"
    "       crc32sum --check-names [FILE]...   verify names like 'file [89ABCDEF].mkv'\n"
    "       crc32sum --details FILE          name, size, CRC-32 and version of FILE\n"
    "       crc32sum --range=START:LENGTH FILE...  a part line for those bytes of each FILE\n"
    "       crc32sum --combine [LIST]...     the CRC of each file whose part lines join\n"
    "\n"
    "With no FILE, or where FILE is -, standard input is read; so is a LIST\n"
    "that is -. Names in a LIST are taken relative to the working folder, as\n"
    "the *sum tools take them (with -g, relative to the LIST's own folder).\n"
    "Lists may be SFV or 'CRC  NAME' lines, with ';' or '#' comments.\n"
    "Long options may be shortened to any prefix that names one alone.\n"
    "\n";

constexpr std::string_view kExitStatus =
    "\n"
    "Exit status: 0 when every file checked out, 1 when a file failed, was\n"
    "missing or could not be read (or a write failed), 2 for bad usage or an\n"
    "unreadable list.\n";

// A flag as the help and the messages name it: "-c" where it has a short
// form, else "--sfv".
std::string Shown(const Flag& flag) {
    return flag.syntax.shortName != 0 ? std::string("-") + flag.syntax.shortName
                                      : "--" + std::string(flag.syntax.longName);
}

const Flag& FlagNamed(std::string_view longName) {
    return *std::find_if(kFlags.begin(), kFlags.end(),
                         [&](const Flag& f) { return f.syntax.longName == longName; });
}

// "-c or --check-names", "sums, --sfv or --check-names".
std::string ModesText(Modes modes) {
    std::vector<std::string> names;
    if ((modes & Bit(Mode::Sums)) != 0) {
        names.emplace_back("sums");
    }
    for (const Flag& flag : kFlags) {
        if (flag.sets && *flag.sets != Mode::Help && *flag.sets != Mode::Version &&
            (modes & Bit(*flag.sets)) != 0) {
            names.push_back(Shown(flag));
        }
    }
    std::string text;
    for (std::size_t i = 0; i < names.size(); ++i) {
        text += (i == 0 ? "" : i + 1 == names.size() ? " or " : ", ") + names[i];
    }
    return text;
}

// What a flag goes with, where that is narrower than every mode: "with -c",
// "with -r"; empty for a flag of sums that goes with every mode that sums.
std::string Condition(const Flag& flag) {
    if (!flag.needs.empty()) {
        return "with " + Shown(FlagNamed(flag.needs));
    }
    if (flag.goesWith == kAnyMode || (flag.goesWith & Bit(Mode::Sums)) != 0) {
        return {};
    }
    return "with " + ModesText(flag.goesWith);
}

// Whether `name` is one of the blank-separated `names`.
bool IsNamedIn(std::string_view names, std::string_view name) {
    for (std::size_t at = 0; at < names.size();) {
        const std::size_t end = std::min(names.find(' ', at), names.size());
        if (names.substr(at, end - at) == name) {
            return true;
        }
        at = end + 1;
    }
    return false;
}

// --combine prints its joins in the form the listing options ask for, SFV
// among them: there --sfv is a form, not a mode of its own.
bool Joins(Mode one, Mode other) {
    return (one == Mode::Combine && other == Mode::Sfv) ||
           (one == Mode::Sfv && other == Mode::Combine);
}

std::string GoesWith(const Flag& flag, const std::string& what) {
    std::string text = "'";
    text.append(Shown(flag)).append("' goes with ").append(what);
    return text;
}

// Why the flags given do not go together with the mode; empty when they do.
std::string Clash(const std::vector<const Flag*>& given, const Options& options) {
    for (const Flag* flag : given) {
        if ((flag->goesWith & Bit(options.mode)) == 0) {
            return GoesWith(*flag, ModesText(flag->goesWith));
        }
        if (!flag->needs.empty() &&
            std::find(given.begin(), given.end(), &FlagNamed(flag->needs)) == given.end()) {
            return GoesWith(*flag, Shown(FlagNamed(flag->needs)));
        }
        for (const Flag* other : given) {
            if (other != flag && IsNamedIn(flag->notWith, other->syntax.longName)) {
                std::string text = "'";
                text.append(Shown(*flag)).append("' and '").append(Shown(*other));
                return text.append("' cannot be used together");
            }
        }
    }
    if (options.mode == Mode::Details && options.names.size() != 1) {
        return "--details takes one file";
    }
    return {};
}

}  // namespace

std::optional<Options> ParseOptions(const std::vector<std::string>& arguments,
                                    std::string& problem) {
    const auto line = ParseCommandLine(kSyntaxes, arguments, problem);
    if (!line) {
        return std::nullopt;
    }
    Options options;
    options.names = line->operands;
    std::vector<const Flag*> given;
    std::string modeGiven;  // the mode's flag as given, to name it in a clash
    std::string modesClash;
    for (const GivenOption& option : line->options) {
        const Flag& flag = kFlags[option.index];
        if (flag.sets == Mode::Help || flag.sets == Mode::Version) {
            options.mode = *flag.sets;
            return options;
        }
        const Mode before = options.mode;
        bool joined = false;  // --sfv and --combine, given together
        if (flag.sets) {
            joined = !modeGiven.empty() && Joins(before, *flag.sets);
            if (!modeGiven.empty() && before != *flag.sets && !joined && modesClash.empty()) {
                // Told once the whole line is read: --help later on still helps.
                modesClash.append("'").append(modeGiven).append("' and '").append(option.given);
                modesClash.append("' cannot be used together");
            }
            modeGiven = option.given;
        }
        Apply(flag, options);
        if (joined) {
            options.mode = Mode::Combine;
        }
        options.sfvLines = options.sfvLines || flag.sets == Mode::Sfv;
        if (flag.takeValue != nullptr && !flag.takeValue(options, option.value)) {
            problem.assign("invalid value '").append(option.value);
            problem.append("' for '").append(option.given).append("'");
            if (!flag.valueRule.empty()) {
                problem.append(": ").append(flag.valueRule);
            }
            return std::nullopt;
        }
        given.push_back(&flag);
    }
    problem = modesClash.empty() ? Clash(given, options) : modesClash;
    if (!problem.empty()) {
        return std::nullopt;
    }
    if (options.names.empty()) {
        options.names.emplace_back(kStandardInput);
    }
    return options;
}

std::string HelpText() {
    std::string text(kUsage);
    for (const Flag& flag : kFlags) {
        std::string line = flag.syntax.shortName != 0 ? "  " + Shown(flag) + ", " : "      ";
        line.append("--").append(flag.syntax.longName);
        if (flag.syntax.takesValue) {
            line.append("=").append(flag.valueName);
        }
        line.resize(std::max<std::size_t>(line.size() + 2, 24), ' ');
        const std::string condition = Condition(flag);
        text +=
            line + (condition.empty() ? "" : condition + ": ") + std::string(flag.meaning) + "\n";
    }
    return text + std::string(kExitStatus);
}

}  // namespace cli
