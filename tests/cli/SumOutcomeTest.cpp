// What summing one name yields: names found in a tree or a list are read
// only as regular files, the program's own output is never read, and
// memory that cannot be had fails one file, never the run.

#include "cli/SumOutcome.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <string>
#include <thread>

#include "cli/Program.h"
#include "engine/cCRC32.h"
#include "platform/Buffers.h"
#include "tests/support/ReadBack.h"
#include "tests/support/Sanitizers.h"
#include "tests/support/TempDir.h"

#ifndef _WIN32
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <vector>

#include "cli/ReadCounts.h"
#include "platform/RuntimeError.h"
#endif

namespace {

using testing_support::Bytes;
using testing_support::RandomBytes;
using testing_support::TempDir;

// Refuses buffer growth as the test says: the n-th growth of all, or every
// growth made on a thread other than the test's own.
struct ShortOfMemory {
    static inline std::atomic<int> growths{0};
    static inline int failing = 0;  // the growth to refuse, counted from 1; 0 for none
    static inline std::thread::id onlyOn;

    static void Check(std::size_t) {
        const int n = ++growths;
        const bool helper = onlyOn != std::thread::id() && std::this_thread::get_id() != onlyOn;
        if (n == failing || helper) {
            throw std::bad_alloc();
        }
    }

    ShortOfMemory(int nth, bool helpersOnly) {
        growths = 0;
        failing = nth;
        onlyOn = helpersOnly ? std::this_thread::get_id() : std::thread::id();
        platform::SetBufferGrowthCheck(&Check);
    }
    ~ShortOfMemory() { platform::SetBufferGrowthCheck(nullptr); }
};

std::uint32_t CrcOf(const Bytes& bytes) {
    return static_cast<std::uint32_t>(cCRC32().GetByteArrayCrc32(bytes));
}

TEST(SumOutcome, MemoryThatCannotBeHadFailsThatFileOnly) {
    const TempDir dir;
    const std::string path = dir.Write("digits.txt", testing_support::BytesOf("123456789"));
    cli::FileSummer summer;
    {
        const ShortOfMemory shortOfMemory(1, false);
        const cli::SumOutcome failed = cli::SumOf(summer, path, cli::NameOrigin::Operand);
        EXPECT_FALSE(failed.sum);
        EXPECT_EQ(failed.description, "not enough memory");
        const cli::SumOutcome next = cli::SumOf(summer, path, cli::NameOrigin::Operand);
        ASSERT_TRUE(next.sum) << next.description;
        EXPECT_EQ(next.sum->crc, 0xCBF43926u);
    }
    // A large file's helper gets no buffer: the caller reads every piece.
    const Bytes large = RandomBytes((std::size_t{5} << 20) + 3, 7);
    const std::string largePath = dir.Write("large.bin", large);
    const ShortOfMemory helpersShort(0, true);
    const cli::SumOutcome outcome = cli::SumOf(summer, largePath, cli::NameOrigin::Operand);
    ASSERT_TRUE(outcome.sum) << outcome.description;
    EXPECT_EQ(outcome.sum->crc, CrcOf(large));
}

// Through the whole program, on its workers: the file whose buffer could not
// be had is reported, every other is summed, and the run fails.
TEST(SumOutcome, TheRunGoesOnWhenOneFileRunsShortOfMemory) {
    const TempDir dir;
    std::vector<std::string> names;
    for (int i = 0; i < 6; ++i) {
        std::string name = "f";
        name += std::to_string(i);
        names.push_back(dir.Write(name, testing_support::BytesOf("123456789")));
    }
    std::FILE* out = std::tmpfile();
    std::FILE* err = std::tmpfile();
    ASSERT_TRUE(out && err);
    int status = 0;
    {
        const ShortOfMemory shortOfMemory(1, false);
        status = cli::Run(names, out, err);
    }
    const std::string printed = testing_support::ReadBack(out);
    const std::string problems = testing_support::ReadBack(err);
    std::fclose(out);
    std::fclose(err);
    EXPECT_EQ(status, 1);
    EXPECT_EQ(std::count(printed.begin(), printed.end(), '\n'), 5) << printed;
    EXPECT_EQ(std::count(problems.begin(), problems.end(), '\n'), 1) << problems;
    EXPECT_NE(problems.find(": not enough memory\n"), std::string::npos) << problems;
}

#ifndef _WIN32
// A name found in a tree that is a FIFO or a link to a device by the time it
// is opened (swapped in after the listing) is skipped, without waiting for
// a writer or reading without end; from a list it cannot be verified.
TEST(SumOutcome, ANameFoundIsReadOnlyAsARegularFile) {
    const TempDir dir;
    const std::string fifo = dir.PathOf("fifo");
    const std::string zeros = dir.PathOf("zeros");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    ASSERT_EQ(symlink("/dev/zero", zeros.c_str()), 0);
    cli::FileSummer summer;
    for (const std::string& path : {fifo, zeros}) {
        const cli::SumOutcome inTree = cli::SumOf(summer, path, cli::NameOrigin::Tree);
        EXPECT_FALSE(inTree.sum) << path;
        EXPECT_EQ(inTree.skipped, "not a regular file: skipped") << path;
        const cli::SumOutcome inList = cli::SumOf(summer, path, cli::NameOrigin::List);
        EXPECT_FALSE(inList.sum) << path;
        EXPECT_EQ(inList.skipped, "") << path;
        EXPECT_EQ(inList.description, "Not a regular file: not read") << path;
    }
}

// Every descriptor the process may open is taken, under a lowered limit,
// until the test is done with the shortage.
class DescriptorsTaken {
public:
    DescriptorsTaken() {
        getrlimit(RLIMIT_NOFILE, &before_);
        rlimit lowered = before_;
        lowered.rlim_cur = std::min<rlim_t>(before_.rlim_cur, 256);
        setrlimit(RLIMIT_NOFILE, &lowered);
        for (int fd; (fd = open("/dev/null", O_RDONLY | O_CLOEXEC)) >= 0;) {
            taken_.push_back(fd);
        }
    }
    ~DescriptorsTaken() {
        for (const int fd : taken_) {
            close(fd);
        }
        setrlimit(RLIMIT_NOFILE, &before_);
    }

private:
    rlimit before_{};
    std::vector<int> taken_;
};

// A file that found no descriptor free is not done: the pool runs it again
// with fewer readers, and it is counted for the progress line only then.
TEST(SumOutcome, AFileShortOfADescriptorIsCountedOnlyWhenItIsRead) {
    if (testing_support::kSanitized) {
        GTEST_SKIP() << "the sanitizers need descriptors of their own";
    }
    const TempDir dir;
    const std::string path = dir.Write("digits.txt", testing_support::BytesOf("123456789"));
    cli::FileSummer summer;
    const std::int64_t before = cli::ProcessReadCounts().files.load();
    cli::SumOutcome shortOfOne;
    {
        const DescriptorsTaken taken;
        shortOfOne = cli::SumOf(summer, path, cli::NameOrigin::Operand);
    }
    EXPECT_EQ(shortOfOne.error, platform::errors::TooManyFiles) << shortOfOne.description;
    EXPECT_EQ(cli::ProcessReadCounts().files.load(), before);
    const cli::SumOutcome again = cli::SumOf(summer, path, cli::NameOrigin::Operand);
    ASSERT_TRUE(again.sum) << again.description;
    EXPECT_EQ(again.sum->crc, 0xCBF43926u);
    EXPECT_EQ(cli::ProcessReadCounts().files.load(), before + 1);
}
#endif

}  // namespace
