// What the readers hold, end to end: no file fails for want of a
// descriptor, and memory stays within bounds a little looser than the
// figures the manual page states (16 MiB for a folder of 200,000 entries,
// 1 MiB for each reader), so that the allocator's slack does not fail them.

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "tests/cli/CommandLineFixture.h"
#include "tests/support/Sanitizers.h"
#include "tests/support/TempDir.h"

namespace {

using testing_support::Bytes;
using testing_support::kSanitized;
using testing_support::RandomBytes;
using testing_support::Slurp;
using testing_support::TempDir;

// GNU time (scripts/setup installs it).
constexpr const char* kTime = "/usr/bin/time";

struct Finished {
    int status = -1;
    long peakKiB = 0;  // the most memory the program held at once (unlimited descriptors)
    std::string out;
    std::string err;
};

// Runs crc32sum with `arguments` in `folder`, its descriptors limited to
// `descriptors` where that is not 0, as `ulimit -n` does.
Finished RunLimited(const std::vector<std::string>& arguments, const TempDir& folder,
                    rlim_t descriptors = 0) {
    const std::string out = folder.PathOf(".out");
    const std::string err = folder.PathOf(".err");
    const std::string peak = folder.PathOf(".peak");
    const pid_t child = fork();
    if (child == 0) {
        const int outFile = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int errFile = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (outFile < 0 || errFile < 0 || dup2(outFile, 1) < 0 || dup2(errFile, 2) < 0 ||
            chdir(folder.Root().c_str()) != 0) {
            _exit(126);
        }
        close(outFile);
        close(errFile);
        if (descriptors != 0) {
            const rlimit limit{descriptors, descriptors};
            if (setrlimit(RLIMIT_NOFILE, &limit) != 0) {
                _exit(126);
            }
        }
        // GNU time reports the program's own peak: this process's would
        // count the memory of the test that forked it.
        std::vector<char*> argv{
            const_cast<char*>(kTime),        const_cast<char*>("-f"),
            const_cast<char*>("%M"),         const_cast<char*>("-o"),
            const_cast<char*>(peak.c_str()), const_cast<char*>(CRC32CHECK_PATH)};
        for (const std::string& argument : arguments) {
            argv.push_back(const_cast<char*>(argument.c_str()));
        }
        argv.push_back(nullptr);
        // Only where the descriptors are not counted: time's own output
        // file stays open in the program.
        execv(descriptors == 0 ? kTime : CRC32CHECK_PATH,
              descriptors == 0 ? argv.data() : argv.data() + 5);
        _exit(127);
    }
    Finished finished;
    int status = 0;
    if (child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status)) {
        finished.status = WEXITSTATUS(status);
        if (descriptors == 0) {
            // The figure ends the file, after a line on a non-zero status.
            std::string figures = Slurp(peak);
            while (!figures.empty() && figures.back() == '\n') {
                figures.pop_back();
            }
            finished.peakKiB = std::atol(figures.substr(figures.rfind('\n') + 1).c_str());
        }
    }
    finished.out = Slurp(out);
    finished.err = Slurp(err);
    return finished;
}

// 144 files, as `ulimit -n 16` meets them: with every count of readers,
// from a tree, a list and the command line, each file is read and none
// fails "Too many open files"; the readers make do with what there is.
TEST(Readers, NoFileFailsForWantOfADescriptor) {
    if (kSanitized) {
        // The undefined-behaviour checks open a pipe to see whether memory
        // can be read, and take a failure to open one for bad memory.
        GTEST_SKIP() << "the sanitizers need descriptors of their own";
    }
    TempDir dir;
    dir.MakeDirectory("tree");
    std::vector<std::string> names;
    for (int i = 0; i < 144; ++i) {
        // Every ninth is large enough to be read by two readers at once.
        const std::size_t size = i % 9 == 0 ? (std::size_t{3} << 20) + 17 : 997 * i;
        names.push_back("tree/f" + std::to_string(1000 + i));
        dir.Write(names.back(), RandomBytes(size, i));
    }
    const Finished expected = RunLimited({"-r", "tree"}, dir);
    ASSERT_EQ(expected.status, 0) << expected.err;
    {
        std::ofstream list(dir.PathOf("tree.sums"), std::ios::binary);
        list << expected.out;
    }
    std::vector<std::string> operands{"-j", "16"};
    operands.insert(operands.end(), names.begin(), names.end());
    const struct {
        std::vector<std::string> arguments;
        std::string out;  // empty: `expected`'s
    } cases[] = {
        {{"-r", "tree"}, {}},
        {{"-j", "16", "-r", "tree"}, {}},
        {operands, {}},
        {{"-j", "16", "-c", "--quiet", "tree.sums"}, "x"},
        {{"-c", "--quiet", "tree.sums"}, "x"},
    };
    for (const auto& c : cases) {
        const Finished run = RunLimited(c.arguments, dir, 16);
        EXPECT_EQ(run.status, 0) << c.arguments[1] << ": " << run.err;
        EXPECT_EQ(run.err, "") << c.arguments[1];
        if (c.out.empty()) {
            EXPECT_EQ(run.out, expected.out) << c.arguments[1];
        }
    }
}

// A folder of 200,000 entries is walked in under 16 MiB (its names are
// listed, not read: none carries a CRC).
TEST(Readers, AFolderOf200000EntriesIsWalkedInUnder16MiB) {
    if (kSanitized) {
        GTEST_SKIP() << "memory is measured without the sanitizers";
    }
    TempDir dir;
    const std::string folder = dir.MakeDirectory("many");
    for (int i = 0; i < 200'000; ++i) {
        const std::string name = folder + "/entry-" + std::to_string(i);
        const int file = open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
        ASSERT_GE(file, 0) << name;
        close(file);
    }
    const Finished run = RunLimited({"--check-names", "--quiet", "-r", "many"}, dir);
    EXPECT_EQ(run.status, 1) << run.err.substr(0, 200);  // every file lacks a CRC
    EXPECT_GT(run.peakKiB, 0);
    EXPECT_LT(run.peakKiB, 16 * 1024);
    std::cout << "200,000 entries walked in " << run.peakKiB << " KiB\n";
}

// Memory follows the count of readers as the manual page states it: each
// reader adds a 256 KiB buffer, and a pair reading a large file 1.5 MiB,
// so at most 768 KiB a reader; with its thread's stack and the allocator's
// share, under 1 MiB.
TEST(Readers, EachReaderAddsUnderAMebibyte) {
    if (kSanitized) {
        GTEST_SKIP() << "memory is measured without the sanitizers";
    }
    TempDir dir;
    dir.MakeDirectory("large");
    for (int i = 0; i < 48; ++i) {
        dir.Write("large/f" + std::to_string(i), RandomBytes(std::size_t{2} << 20, i));
    }
    const Finished one = RunLimited({"-j", "1", "-r", "large"}, dir);
    const Finished sixteen = RunLimited({"-j", "16", "-r", "large"}, dir);
    ASSERT_EQ(one.status, 0);
    ASSERT_EQ(sixteen.status, 0);
    ASSERT_GT(one.peakKiB, 0);
    EXPECT_EQ(one.out, sixteen.out);
    EXPECT_LT(sixteen.peakKiB - one.peakKiB, 15 * 1024) << one.peakKiB << " " << sixteen.peakKiB;
    std::cout << "one reader: " << one.peakKiB << " KiB, sixteen: " << sixteen.peakKiB << " KiB\n";
}

}  // namespace
