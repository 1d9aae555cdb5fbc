#include "platform/FileServices.h"

#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <gtest/gtest.h>

#include "platform/RuntimeError.h"
#include "tests/support/TempDir.h"

namespace {

using platform::RuntimeError;
using testing_support::RandomBytes;
using testing_support::TempDir;

std::int32_t ErrorNumberOf(void (*action)(std::int16_t), std::int16_t number) {
    try {
        action(number);
    } catch (const RuntimeError& error) {
        return error.Number();
    }
    return 0;
}

TEST(FindNormalFile, DirectoriesAndHiddenFilesAreNotNormal) {
    const TempDir dir;
    dir.MakeDirectory("a-directory.bin");
    dir.WriteHidden("a-hidden.bin", {1});
    dir.Write("b-normal.bin", {1});

    EXPECT_EQ(platform::FindNormalFile(dir.PathOf("b-normal.bin")), "b-normal.bin");
    EXPECT_EQ(platform::FindNormalFile(dir.PathOf("a-directory.bin")), "");
    EXPECT_EQ(platform::FindNormalFile(dir.PathOf("a-hidden.bin")), "");
    EXPECT_EQ(platform::FindNormalFile(dir.PathOf("c-missing.bin")), "");
    EXPECT_EQ(platform::FindNormalFile(""), "");
}

#ifdef _WIN32
// Windows' look-up matches * and ? among the folder's normal files.
TEST(FindNormalFile, WildcardsSkipDirectoriesAndHiddenFiles) {
    const TempDir dir;
    dir.MakeDirectory("a-directory.bin");
    dir.WriteHidden("a-hidden.bin", {1});
    dir.Write("b-normal.bin", {1});
    dir.Write("readme.txt", {1});

    EXPECT_EQ(platform::FindNormalFile(dir.PathOf("*.bin")), "b-normal.bin");
    EXPECT_EQ(platform::FindNormalFile(dir.PathOf("?-normal.*")), "b-normal.bin");
    EXPECT_EQ(platform::FindNormalFile(dir.PathOf("*.doc")), "");
}
#else
// POSIX names are literal, and the file they name is the one typed: a FIFO
// (which would block an open for reading) or a link to a device is no
// normal file, whatever regular file its name would match as a pattern.
TEST(FindNormalFile, NamesAreLiteralAndOnlyRegularFilesAreNormal) {
    const TempDir dir;
    dir.Write("pa", {1});
    dir.Write("z-regular", {1});
    ASSERT_EQ(mkfifo(dir.PathOf("p?").c_str(), 0600), 0);
    ASSERT_EQ(symlink("/dev/zero", dir.PathOf("z*").c_str()), 0);
    dir.Write("literal*name", {1});

    EXPECT_EQ(platform::FindNormalFile(dir.PathOf("p?")), "");
    EXPECT_EQ(platform::FindNormalFile(dir.PathOf("z*")), "");
    EXPECT_EQ(platform::FindNormalFile(dir.PathOf("p*")), "");
    EXPECT_EQ(platform::FindNormalFile(dir.PathOf("literal*name")), "literal*name");
    for (const char* special : {"p?", "z*"}) {
        const std::int16_t number = platform::FreeFile();
        try {
            platform::OpenBinaryRead(number, dir.PathOf(special));
            platform::CloseFile(number);
            ADD_FAILURE() << special << " was opened";
        } catch (const RuntimeError& error) {
            EXPECT_EQ(error.Number(), 53) << special;
        }
    }
}
#endif

TEST(FindNormalFile, MissingDirectoryRaisesPathNotFound) {
    const TempDir dir;
    for (const char* name : {"missing/x.bin", "missing/*.bin"}) {
        try {
            platform::FindNormalFile(dir.PathOf(name));
            ADD_FAILURE() << name;
        } catch (const RuntimeError& error) {
            EXPECT_EQ(error.Number(), 76) << name;
        }
    }
}

TEST(FileNumbers, FreeFileAnswersTheLowestUnusedNumber) {
    const TempDir dir;
    const std::string path = dir.Write("data.bin", RandomBytes(3, 1));
    const std::int16_t first = platform::FreeFile();
    ASSERT_GE(first, 1);
    platform::OpenBinaryRead(first, path);
    const std::int16_t second = platform::FreeFile();
    EXPECT_GT(second, first);
    platform::CloseFile(first);
    EXPECT_EQ(platform::FreeFile(), first);
}

TEST(FileNumbers, MisusedNumbersRaiseTheRuntimeErrors) {
    const TempDir dir;
    const std::string path = dir.Write("data.bin", RandomBytes(3, 1));
    const std::int16_t number = platform::FreeFile();
    platform::OpenBinaryRead(number, path);

    try {
        platform::OpenBinaryRead(number, path);
        ADD_FAILURE() << "opened twice";
    } catch (const RuntimeError& error) {
        EXPECT_EQ(error.Number(), 55);
    }
    EXPECT_EQ(platform::LengthOfFile(number), 3);
    platform::CloseFile(number);
    platform::CloseFile(number);  // closing a closed number does nothing

    EXPECT_EQ(ErrorNumberOf([](std::int16_t n) { platform::LengthOfFile(n); }, number), 52);
    EXPECT_EQ(ErrorNumberOf([](std::int16_t n) { platform::OpenBinaryRead(n, "x"); }, 0), 52);
    EXPECT_EQ(ErrorNumberOf([](std::int16_t n) { platform::OpenBinaryRead(n, "x"); }, 256), 52);
}

TEST(FileNumbers, ReadsContinueFromTheReadPoint) {
    const TempDir dir;
    const auto data = RandomBytes(10, 9);
    const std::int16_t number = platform::FreeFile();
    platform::OpenBinaryRead(number, dir.Write("data.bin", data));
    std::vector<std::uint8_t> buffer(6);
    EXPECT_EQ(platform::ReadFromFile(number, buffer), 6u);
    EXPECT_EQ(std::vector(data.begin(), data.begin() + 6), buffer);
    EXPECT_EQ(platform::ReadFromFile(number, buffer), 4u);
    EXPECT_EQ(std::vector(data.begin() + 6, data.end()),
              std::vector(buffer.begin(), buffer.begin() + 4));
    EXPECT_EQ(platform::ReadFromFile(number, buffer), 0u);
    platform::CloseFile(number);
}

}  // namespace
