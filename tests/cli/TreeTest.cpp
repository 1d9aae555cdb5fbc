// crc32sum over whole trees (-r, -L), names that carry their checksum
// (--check-names), and the options that go with them.

#include <unistd.h>

#include <gtest/gtest.h>

#include "tests/cli/CommandLineFixture.h"

namespace {

using namespace testing_support;

class Tree : public CommandLine {
protected:
    void SetUp() override {
        CommandLine::SetUp();
        // Names whose bytewise order differs from a listing's, a locale's
        // and a case-blind one's.
        ASSERT_EQ(Shell("mkdir -p t/sub/deeper t/Upper && printf 123456789 > t/b.txt && "
                        "printf hello > t/a.txt && printf x > 't/a b.txt' && printf y > t/B && "
                        "printf z > t/sub/deeper/z && printf w > t/Upper/w && "
                        "printf 'é' > t/é && ln -s a.txt t/link-to-file && "
                        "ln -s sub t/link-to-folder && mkfifo t/fifo")
                      .status,
                  0);
    }
};

constexpr const char* kTreeSums =
    "FBDB2615  t/B\n"
    "1C630B12  t/Upper/w\n"
    "8CDC1683  t/a b.txt\n"
    "3610A686  t/a.txt\n"
    "CBF43926  t/b.txt\n"
    "3610A686  t/link-to-file\n"
    "62D277AF  t/sub/deeper/z\n"
    "0E048D3E  t/\xC3\xA9\n";

TEST_F(Tree, ATreeIsSummedInBytewiseOrderAndItsListingVerifies) {
    const Outcome sums = Run("-r t");
    EXPECT_EQ(sums.status, 0) << sums.err;
    EXPECT_EQ(sums.out, kTreeSums);
    // Links to folders are not followed; a FIFO is skipped with a note.
    EXPECT_EQ(sums.err, "crc32sum: t/fifo: not a regular file: skipped\n");
    // A trailing separator is not doubled; a folder named through a link
    // is walked; the SFV form walks alike.
    EXPECT_EQ(Run("-r t/").out, kTreeSums);
    EXPECT_EQ(Run("-r t/link-to-folder").out, "62D277AF  t/link-to-folder/deeper/z\n");
    const Outcome sfv = Run("--sfv -r t/sub");
    EXPECT_NE(sfv.out.find("\nt/sub/deeper/z 62D277AF\n"), std::string::npos) << sfv.out;

    ASSERT_EQ(Shell(Quote(CRC32CHECK_PATH) + " -r t > t.sum 2>/dev/null").status, 0);
    const Outcome check = Run("-c --quiet t.sum");
    EXPECT_EQ(check.status, 0) << check.out << check.err;
    // Without -r a folder is an error, as a file that cannot be read is.
    const Outcome folder = Run("t digits.txt");
    EXPECT_EQ(folder.status, 1);
    EXPECT_EQ(folder.out, "CBF43926  digits.txt\n");
    EXPECT_EQ(folder.err, "crc32sum: t: Is a directory\n");
}

// -L follows links to folders; a link back to a folder being walked is a
// loop, reported, and walked once only.
TEST_F(Tree, FollowingLinksFindsLoopsAndWalksThemOnce) {
    ASSERT_EQ(Shell("ln -s .. t/sub/deeper/up").status, 0);
    const Outcome followed = Run("-rL t/sub");
    EXPECT_EQ(followed.status, 1);
    EXPECT_EQ(followed.out, "62D277AF  t/sub/deeper/z\n");
    EXPECT_EQ(followed.err,
              "crc32sum: t/sub/deeper/up: a link back to a folder being walked: not walked "
              "again\n");
    const Outcome tree = Run("-rL t");
    EXPECT_EQ(tree.status, 1);
    EXPECT_NE(tree.out.find("62D277AF  t/link-to-folder/deeper/z\n"), std::string::npos);
    EXPECT_EQ(Run("-r t/sub").status, 0);  // without -L the link is not looked into
}

// A folder that cannot be read is reported, makes the run fail, and the
// walk goes on. (Root reads every folder: the run drops to nobody.)
TEST_F(Tree, AnUnreadableFolderIsReportedAndTheWalkGoesOn) {
    ASSERT_EQ(Shell("chmod 755 . && chmod -R a+rX t && chmod 000 t/sub").status, 0);
    const std::string asUser =
        geteuid() == 0 ? "setpriv --reuid=nobody --regid=nogroup --clear-groups " : "";
    const Outcome walked = Shell(asUser + Quote(CRC32CHECK_PATH) + " -r t");
    EXPECT_EQ(walked.status, 1);
    EXPECT_NE(walked.out.find("CBF43926  t/b.txt\n"), std::string::npos) << walked.out;
    EXPECT_NE(walked.out.find("0E048D3E  t/\xC3\xA9\n"), std::string::npos) << walked.out;
    EXPECT_NE(walked.err.find("crc32sum: t/sub: Permission denied\n"), std::string::npos)
        << walked.err;
    ASSERT_EQ(Shell("chmod 755 t/sub").status, 0);
}

// A link found in the tree whose target is gone is missing, as a name
// given that names nothing is.
TEST_F(Tree, NamesThatCarryTheirChecksumAreVerified) {
    ASSERT_EQ(Shell("mkdir n && printf 123456789 > 'n/good [CBF43926].bin' && "
                    "printf 12345678 > 'n/bad (CBF43926).bin' && printf x > n/plain.bin && "
                    "ln -s nowhere 'n/dangling [CBF43926].bin'")
                  .status,
              0);
    const Outcome checked = Run("--check-names -r n");
    EXPECT_EQ(checked.status, 1);
    EXPECT_EQ(checked.out,
              "n/bad (CBF43926).bin: FAILED\n"
              "n/dangling [CBF43926].bin: missing\n"
              "n/good [CBF43926].bin: OK\n"
              "n/plain.bin: no checksum in the name\n"
              "3 checked: 1 OK, 1 FAILED, 1 missing, 1 without a checksum in the name\n");
    EXPECT_EQ(checked.err, "crc32sum: n/dangling [CBF43926].bin: No such file or directory\n");
    const Outcome good = Run("--check-names --quiet 'n/good [CBF43926].bin'");
    EXPECT_EQ(good.status, 0);
    EXPECT_EQ(good.out, "");
    const Outcome missing = Run("--check-names 'n/gone [CBF43926].bin'");
    EXPECT_EQ(missing.status, 1);
    EXPECT_EQ(missing.out,
              "n/gone [CBF43926].bin: missing\n1 checked: 0 OK, 0 FAILED, 1 missing\n");
}

TEST_F(Tree, OptionsThatDoNotGoTogetherAreBadUsage) {
    for (const char* arguments :
         {"--check-names -c l", "--check-names --sfv a", "--check-names --details a", "-r -c l",
          "-r --details a", "-L a", "--quiet a", "--strict --check-names a"}) {
        const Outcome outcome = Run(arguments);
        EXPECT_EQ(outcome.status, 2) << arguments;
        EXPECT_EQ(outcome.out, "") << arguments;
        EXPECT_NE(outcome.err.find("(try --help)"), std::string::npos) << arguments;
    }
}

}  // namespace
