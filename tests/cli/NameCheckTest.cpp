// The checksum a file's name carries, as --check-names reads it.

#include "cli/NameCheck.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>

namespace {

TEST(ChecksumInName, TheLastGroupOfEightHexDigitsInTheFilesOwnName) {
    const struct {
        const char* name;
        std::optional<std::uint32_t> crc;
    } cases[] = {
        {"episode [89ABCDEF].mkv", 0x89ABCDEF},
        {"episode (89abcdef).mkv", 0x89ABCDEF},
        {"[00000001] episode [89ABCDEF].mkv", 0x89ABCDEF},
        {"episode [89ABCDEF] (notahex).mkv", 0x89ABCDEF},
        {"episode [89ABCDEF)].mkv", std::nullopt},
        {"episode [89ABCDE].mkv", std::nullopt},
        {"episode [89ABCDEF0].mkv", std::nullopt},
        {"episode [89ABCDEG].mkv", std::nullopt},
        {"[89ABCDEF]/episode.mkv", std::nullopt},
        {"a/[89ABCDEF]/episode.mkv", std::nullopt},
        {"folder [00000001]/episode [89ABCDEF].mkv", 0x89ABCDEF},
        {"[89ABCDEF]", 0x89ABCDEF},
        {"", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(cli::ChecksumInName(c.name), c.crc) << c.name;
    }
}

}  // namespace
