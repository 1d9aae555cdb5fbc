// crc32sum given what others wrote or left: lists from other tools and
// from strangers, names that change between the listing and the open, and
// the program's own output inside the tree it sums. None of it may end in
// a wrong "OK", a hang or a listing that does not verify.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "tests/cli/CommandLineFixture.h"

namespace {

using namespace testing_support;

using ForeignInput = CommandLine;

int Count(const std::string& text, const std::string& what) {
    int n = 0;
    for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) {
        ++n;
    }
    return n;
}

// A `-` in a list is the file of that name in both forms, whether the list
// is a file or standard input: only an operand means standard input.
TEST_F(ForeignInput, ANameInAListIsAFileNeverStandardInput) {
    const struct {
        const char* what;
        const char* command;
        int status;
        const char* out;
    } cases[] = {
        {"CRC  NAME form, input empty",
         "printf hello > ./- && printf '00000000  -\\n' > l && $C -c l < /dev/null", 1,
         "-: FAILED\n1 checked: 0 OK, 1 FAILED, 0 missing\n"},
        {"SFV form", "printf hello > ./- && printf -- '- 3610A686\\n' > l && $C -c l < /dev/null",
         0, "-: OK\n1 checked: 1 OK, 0 FAILED, 0 missing\n"},
        {"the list itself on standard input",
         "printf hello > ./- && printf '3610A686  -\\n00000000  digits.txt\\n' | $C -c -", 1,
         "-: OK\ndigits.txt: FAILED\n2 checked: 1 OK, 1 FAILED, 0 missing\n"},
        {"no file named -", "printf '00000000  -\\n' | $C -c -", 1,
         "-: missing\n1 checked: 0 OK, 0 FAILED, 1 missing\n"},
    };
    for (const auto& c : cases) {
        const Outcome outcome = WithProgram(std::string("rm -f ./- l; ") + c.command);
        EXPECT_EQ(outcome.status, c.status) << c.what << outcome.err;
        EXPECT_EQ(outcome.out, c.out) << c.what;
    }
}

// A list that names a FIFO or a link to a device fails those entries at
// once, without waiting for a writer or reading without end.
TEST_F(ForeignInput, AListNamingAFifoOrADeviceFailsThoseEntries) {
    const Outcome outcome = WithProgram(
        "mkfifo fifo && ln -s /dev/zero zeros && "
        "printf '00000000  fifo\\n00000000  zeros\\nCBF43926  digits.txt\\n' > l && "
        "timeout 20 $C -c l");
    EXPECT_EQ(outcome.status, 1) << outcome.err;
    EXPECT_EQ(outcome.out,
              "fifo: FAILED open or read\nzeros: FAILED open or read\ndigits.txt: OK\n"
              "3 checked: 1 OK, 0 FAILED, 0 missing, 2 unreadable\n");
    EXPECT_EQ(Count(outcome.err, "Not a regular file: not read"), 2) << outcome.err;
}

// Any length of comment; an over-long or NUL-bearing entry is one malformed
// line, never the end of the list.
TEST_F(ForeignInput, ListLinesOfAnyLengthAndNamesWithANul) {
    const Outcome outcome = WithProgram(
        "{ printf '# '; head -c 200000 /dev/zero | tr '\\0' c; printf '\\nCBF43926  "
        "digits.txt\\n'; "
        "printf 'CBF43926  '; head -c 100000 /dev/zero | tr '\\0' n; printf '\\n'; "
        "printf 'CBF43926  digits.txt\\0junk\\n'; printf 'CBF43926  digits.txt\\n'; } > l && "
        "$C -c -w l");
    EXPECT_EQ(outcome.status, 0) << outcome.err;
    EXPECT_EQ(
        outcome.out,
        "digits.txt: OK\ndigits.txt: OK\n2 checked: 2 OK, 0 FAILED, 0 missing, 2 malformed\n");
    EXPECT_EQ(outcome.err,
              "crc32sum: l: 3: improperly formatted checksum line\n"
              "crc32sum: l: 4: improperly formatted checksum line\n");
    EXPECT_EQ(WithProgram("$C -c --strict l").status, 1);
}

// Output sent into the tree being summed, or to a file named, is not summed
// while it is written: the listing verifies, and the run does not fail.
TEST_F(ForeignInput, TheProgramsOwnOutputIsNeverSummed) {
    const Outcome tree = WithProgram("mkdir t && printf 123456789 > t/a && $C -r t > t/x.sum");
    EXPECT_EQ(tree.status, 0);
    EXPECT_EQ(tree.err, "crc32sum: t/x.sum: the output is being written to it: skipped\n");
    EXPECT_EQ(Slurp(dir.PathOf("t/x.sum")), "CBF43926  t/a\n");
    EXPECT_EQ(WithProgram("$C -c t/x.sum").status, 0);

    const Outcome again = WithProgram("$C t/* > t/x.sum");  // the list exists now and is named
    EXPECT_EQ(again.status, 0);
    EXPECT_EQ(Slurp(dir.PathOf("t/x.sum")), "CBF43926  t/a\n");
    EXPECT_EQ(WithProgram("$C t/* >> t/x.sum").err,
              "crc32sum: t/x.sum: the output is being written to it: skipped\n");
}

// A tree deeper than the longest path the system takes in one call is
// walked, summed and verified as any other: depth is the file system's
// limit, not PATH_MAX.
TEST_F(ForeignInput, ATreeDeeperThanTheLongestPathIsWalked) {
    // bash's cd goes deeper than PATH_MAX, where dash's stops.
    ASSERT_EQ(
        WithProgram(
            "bash -c 'mkdir deep && cd deep && for i in $(seq 20); do "
            "n=$(printf %0250d $i); mkdir $n && cd $n || exit 1; done && printf 123456789 > f'")
            .status,
        0);
    const Outcome sums = WithProgram("$C -r deep | tee deep.sum");
    EXPECT_EQ(sums.status, 0) << sums.err;
    EXPECT_EQ(sums.err, "");
    ASSERT_GT(sums.out.size(), 5000u);
    EXPECT_EQ(sums.out.substr(0, 15), "CBF43926  deep/");
    EXPECT_EQ(sums.out.substr(sums.out.size() - 3), "/f\n");
    const Outcome check = WithProgram("$C -c deep.sum");
    EXPECT_EQ(check.status, 0) << check.err;
    EXPECT_EQ(check.out.substr(check.out.size() - 37), "1 checked: 1 OK, 0 FAILED, 0 missing\n");
}

}  // namespace
