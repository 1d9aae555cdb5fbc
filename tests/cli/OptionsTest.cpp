// The command line read as GNU's getopt_long reads it, on every system, and
// which flags go with which modes.
#include "cli/Options.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "cli/CommandLineParser.h"

namespace {

using cli::Mode;

std::vector<std::string> Words(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> words;
    for (std::string word; in >> word;) {
        words.push_back(word);
    }
    return words;
}

// What the options came to, in one line a table can hold.
std::string Summary(const cli::Options& o) {
    static const char* const kModes[] = {"sums",    "sfv",     "check", "check-names",
                                         "details", "combine", "help",  "version"};
    std::string text = kModes[static_cast<int>(o.mode)];
    for (const auto& [on, name] : {std::pair{o.recursive, "r"},
                                   {o.followLinks, "L"},
                                   {o.quiet, "quiet"},
                                   {o.status, "status"},
                                   {o.strict, "strict"},
                                   {o.warn, "w"},
                                   {o.ignoreMissing, "im"},
                                   {o.besideList, "g"},
                                   {o.tag, "tag"},
                                   {o.base64, "base64"},
                                   {o.zero, "z"},
                                   {o.progress == cli::Progress::Always, "progress"},
                                   {o.progress == cli::Progress::Never, "no-progress"}}) {
        if (on) {
            text += std::string(" ") + name;
        }
    }
    if (o.jobs != 0) {
        text += " j" + std::to_string(o.jobs);
    }
    for (const std::string& name : o.names) {
        text += " [" + name + "]";
    }
    if (o.parts.range) {
        text += " range " + std::to_string(o.parts.start) + ":" +
                (o.parts.length ? std::to_string(*o.parts.length) : "");
    }
    if (o.parts.partSize > 0) {
        text += " parts of " + std::to_string(o.parts.partSize);
    }
    return text;
}

TEST(Options, ReadAsGnuReadsThem) {
    const struct {
        const char* arguments;
        const char* outcome;  // Summary(), or the problem
    } cases[] = {
        {"", "sums [-]"},
        {"a - b", "sums [a] [-] [b]"},
        {"-cw l", "check w [l]"},
        {"l -c --warn", "check w [l]"},  // options after operands
        {"--check --str l", "check strict [l]"},
        {"--check --st l", "option '--st' is ambiguous; possibilities: '--status' '--strict'"},
        {"--stat -c l", "check status [l]"},
        {"--check-n a", "check-names [a]"},
        {"--check a", "check [a]"},  // an exact name is never ambiguous
        {"-c -- -w --sfv", "check [-w] [--sfv]"},
        {"-c -", "check [-]"},
        {"-rL --sfv d", "sfv r L [d]"},
        {"-b -t a", "sums [a]"},
        {"--ta --base a", "sums tag base64 [a]"},
        {"-z --sfv a", "sfv z [a]"},
        {"--sfv --base64 a", "'--base64' goes with sums or --combine"},
        {"--sfv --tag a", "'--tag' goes with sums or --combine"},
        {"-c -z l", "'-z' goes with sums, --sfv or --combine"},
        {"--combine --sfv l", "combine [l]"},
        {"--sfv --combine --tag -z l", "combine tag z [l]"},
        {"--range=1G:4k a", "sums [a] range 1073741824:4096"},
        {"--range 7: a", "sums [a] range 7:"},
        {"--part-size=1M a", "sums [a] parts of 1048576"},
        {"--range=x a",
         "invalid value 'x' for '--range': START:LENGTH or START:, in bytes or with K, M, G, T"},
        {"--part-size=0 a",
         "invalid value '0' for '--part-size': a size above 0, in bytes or with K, M, G, T"},
        {"--range=0:1 --tag a", "'--range' and '--tag' cannot be used together"},
        {"--part-size=1 --range=0:1 a", "'--range' and '--part-size' cannot be used together"},
        {"--sfv --range=0:1 a", "'--range' goes with sums"},
        {"--combine -r l", "'-r' goes with sums, --sfv or --check-names"},
        {"-bt a", "sums [a]"},
        {"--bin --te a", "sums [a]"},
        {"--no-p --progress a", "sums progress [a]"},
        {"--progress --no-progress a", "sums no-progress [a]"},
        {"-c --sfv --help", "help"},  // help stops the reading
        {"--vers", "version"},
        {"--s a", "option '--s' is ambiguous; possibilities: '--sfv' '--status' '--strict'"},
        {"--che a", "option '--che' is ambiguous; possibilities: '--check' '--check-names'"},
        {"--bogus a", "unrecognized option '--bogus'"},
        {"-cx l", "invalid option -- 'x'"},
        {"--sfv=yes a", "option '--sfv' doesn't allow an argument"},
        {"--quiet a", "'--quiet' goes with -c or --check-names"},
        {"--strict --check-names a", "'--strict' goes with -c"},
        {"-g a", "'-g' goes with -c"},
        {"-r -c l", "'-r' goes with sums, --sfv or --check-names"},
        {"-L a", "'-L' goes with -r"},
        {"-b -c l", "'-b' goes with sums or --sfv"},
        {"-c --details a", "'-c' and '--details' cannot be used together"},
        {"--sfv -c a", "'--sfv' and '-c' cannot be used together"},
        {"-c -c l", "check [l]"},
        {"--details a b", "--details takes one file"},
        {"--details", "--details takes one file"},
        {"-j1 a", "sums j1 [a]"},
        {"-rj 64 d", "sums r j64 [d]"},
        {"--jobs=8 -c l", "check j8 [l]"},
        {"--jo 3 --check-names a", "check-names j3 [a]"},
        {"-j 65 a", "invalid value '65' for '-j': a count of 1 to 64"},
        {"--jobs=0 a", "invalid value '0' for '--jobs': a count of 1 to 64"},
        {"-j +4 a", "invalid value '+4' for '-j': a count of 1 to 64"},
        {"-j 0004 a", "invalid value '0004' for '-j': a count of 1 to 64"},
        {"--jobs= a", "invalid value '' for '--jobs': a count of 1 to 64"},
        {"-j 2 --details a", "'-j' goes with sums, -c, --sfv or --check-names"},
    };
    for (const auto& c : cases) {
        std::string problem;
        const auto options = cli::ParseOptions(Words(c.arguments), problem);
        EXPECT_EQ(options ? Summary(*options) : problem, c.outcome) << c.arguments;
    }
}

// The parser's handling of values, through a table of options that take
// them (crc32sum's own take them as its modes need).
TEST(Options, ValuesAreTakenAsGetoptLongTakesThem) {
    constexpr cli::OptionSyntax kSyntaxes[] = {
        {"jobs", 'j', true}, {"just", 0, false}, {"range", 0, true}, {"quiet", 'q', false}};
    const struct {
        const char* arguments;
        const char* outcome;  // option=value ... [operands], or the problem
    } cases[] = {
        {"--jobs=4 a", "jobs=4 [a]"},
        {"--jobs 4 a", "jobs=4 [a]"},
        {"--jo=4", "jobs=4"},
        {"--jobs= a", "jobs= [a]"},
        {"-j4 a", "jobs=4 [a]"},
        {"-j 4 a", "jobs=4 [a]"},
        {"-qj4", "quiet= jobs=4"},
        {"-jq", "jobs=q"},
        {"--range 0:1K -- -j", "range=0:1K [-j]"},
        {"--jobs -q", "jobs=-q"},  // a value may begin with a dash
        {"--jobs", "option '--jobs' requires an argument"},
        {"-q -j", "option requires an argument -- 'j'"},
        {"--j", "option '--j' is ambiguous; possibilities: '--jobs' '--just'"},
        {"--ju=1", "option '--just' doesn't allow an argument"},
    };
    for (const auto& c : cases) {
        std::string problem;
        const auto line = cli::ParseCommandLine(kSyntaxes, Words(c.arguments), problem);
        std::string outcome = problem;
        if (line) {
            for (const cli::GivenOption& option : line->options) {
                outcome.append(outcome.empty() ? "" : " ")
                    .append(kSyntaxes[option.index].longName)
                    .append("=")
                    .append(option.value);
            }
            for (const std::string& operand : line->operands) {
                outcome.append(outcome.empty() ? "[" : " [").append(operand).append("]");
            }
        }
        EXPECT_EQ(outcome, c.outcome) << c.arguments;
    }
}

// Each flag of the help that goes with some modes only says so, as the
// usage checks decide it.
TEST(Options, TheHelpSaysWhatEachFlagGoesWith) {
    const std::string help = cli::HelpText();
    for (const char* line :
         {"  -L, --follow-links    with -r: ", "      --quiet           with -c or --check-names: ",
          "      --strict          with -c: ", "  -g, --beside-list     with -c: ",
          "  -r, --recursive       sum the files"}) {
        EXPECT_NE(help.find(line), std::string::npos) << line;
    }
}

}  // namespace
