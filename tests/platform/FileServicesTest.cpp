#include "platform/FileServices.h"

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

TEST(FindNormalFile, WildcardsSkipDirectoriesAndHiddenFiles) {
    const TempDir dir;
    dir.MakeDirectory("a-directory.bin");
    dir.WriteHidden("a-hidden.bin", {1});
    dir.Write("b-normal.bin", {1});
    dir.Write("readme.txt", {1});

    EXPECT_EQ(platform::FindNormalFile(dir.PathOf("*.bin")), "b-normal.bin");
    EXPECT_EQ(platform::FindNormalFile(dir.PathOf("?-normal.*")), "b-normal.bin");
    EXPECT_EQ(platform::FindNormalFile(dir.PathOf("b-normal.bin")), "b-normal.bin");
    EXPECT_EQ(platform::FindNormalFile(dir.PathOf("*.doc")), "");
    EXPECT_EQ(platform::FindNormalFile(dir.PathOf("a-directory.bin")), "");
    EXPECT_EQ(platform::FindNormalFile(""), "");
}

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
