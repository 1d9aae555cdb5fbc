// crc32sum's listings in the forms its peers write and read: tagged lines
// and base64 CRCs, verified by crc32sum and by rhash; NUL-ended lines for
// xargs -0; and the warnings of --quiet.

#include <gtest/gtest.h>

#include <string>

#include "tests/cli/CommandLineFixture.h"

namespace {

using namespace testing_support;

using ListingForms = CommandLine;

TEST_F(ListingForms, EachFormWrittenIsReadBackByUsAndByRhash) {
    ASSERT_EQ(WithProgram("printf x > 'odd (1) = name.txt'").status, 0);
    const std::string files = "digits.txt 'with blank.txt' 'odd (1) = name.txt'";
    const struct {
        const char* options;
        const char* firstLine;
        bool rhashReads;
    } cases[] = {
        {"--tag", "CRC32 (digits.txt) = CBF43926", true},
        {"--tag --base64", "CRC32 (digits.txt) = y/Q5Jg==", false},
        {"--base64", "y/Q5Jg==  digits.txt", false},
        {"", "CBF43926  digits.txt", true},
    };
    for (const auto& c : cases) {
        const Outcome made = WithProgram(std::string("$C ") + c.options + " " + files + " > l.sum");
        ASSERT_EQ(made.status, 0) << c.options << made.err;
        const std::string listing = Slurp(dir.PathOf("l.sum"));
        EXPECT_EQ(listing.substr(0, listing.find('\n')), c.firstLine) << c.options;
        const Outcome ours = WithProgram("$C -c --strict l.sum");
        EXPECT_EQ(ours.status, 0) << c.options << ours.out << ours.err;
        EXPECT_NE(ours.out.find("3 checked: 3 OK"), std::string::npos) << c.options << ours.out;
        if (c.rhashReads) {
            const Outcome theirs = WithProgram("rhash -c l.sum");
            EXPECT_EQ(theirs.status, 0) << c.options << theirs.out << theirs.err;
        }
    }
    // What rhash writes in the tagged form, and the reversed form.
    const Outcome fromRhash = WithProgram("rhash --crc32 --bsd digits.txt | $C -c -");
    EXPECT_EQ(fromRhash.out, "digits.txt: OK\n1 checked: 1 OK, 0 FAILED, 0 missing\n");
    const Outcome reversed =
        WithProgram("printf 'cbf43926 digits.txt\\n3610a686 with blank.txt\\n' | $C -c -");
    EXPECT_EQ(reversed.status, 0) << reversed.out << reversed.err;
    EXPECT_EQ(WithProgram("$C --sfv --base64 digits.txt").status, 2);
}

// -z ends each line with NUL and leaves names as they are, for xargs -0;
// it goes with listings only.
TEST_F(ListingForms, NulEndedLinesForXargs) {
    ASSERT_EQ(WithProgram("printf a > \"$(printf 'line\\nfeed')\"").status, 0);
    const Outcome names =
        WithProgram("$C -z digits.txt \"$(printf 'line\\nfeed')\" | cut -z -c11- | xargs -0 $C");
    EXPECT_EQ(names.status, 0) << names.err;
    EXPECT_EQ(names.out, "CBF43926  digits.txt\n\\E8B7BE43  line\\nfeed\n");
    EXPECT_EQ(WithProgram("$C -z --sfv digits.txt | tr '\\0' '|'").out, "digits.txt CBF43926|");
    for (const char* clash : {"-z -c l", "-z --check-names a", "-z --details a"}) {
        EXPECT_EQ(WithProgram(std::string("$C ") + clash).status, 2) << clash;
    }
}

// --quiet keeps the OK lines to itself, but not a malformed line's count.
TEST_F(ListingForms, QuietStillWarnsOfMalformedLines) {
    ASSERT_EQ(WithProgram("printf 'CBF43926  digits.txt\\nnonsense\\nmore nonsense\\n' > l").status,
              0);
    const Outcome quiet = WithProgram("$C -c --quiet l");
    EXPECT_EQ(quiet.status, 0);
    EXPECT_EQ(quiet.out, "");
    EXPECT_EQ(quiet.err, "crc32sum: l: 2 lines are improperly formatted\n");
    const Outcome status = WithProgram("$C -c --status l");
    EXPECT_EQ(status.out + status.err, "");
}

}  // namespace
