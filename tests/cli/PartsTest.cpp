// Parts of a file: byte ranges summed alone at piece and block edges, as
// the whole file's reader reads them, and parts joined into the whole.

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "cli/PartJoin.h"
#include "cli/Parts.h"
#include "cli/SumOutcome.h"
#include "engine/OrderedPieces.h"
#include "engine/cCRC32.h"
#include "tests/support/TempDir.h"

namespace {

using testing_support::Bytes;

std::uint32_t CrcOf(const Bytes& bytes, std::int64_t start, std::int64_t length) {
    const Bytes slice(bytes.begin() + start, bytes.begin() + start + length);
    return static_cast<std::uint32_t>(cCRC32().GetByteArrayCrc32(slice));
}

TEST(Parts, ARangeSumsItsBytesAloneAtEveryEdge) {
    constexpr std::int64_t kPiece = static_cast<std::int64_t>(kPieceBytes);
    constexpr std::int64_t kSize = 3 * kReadInPiecesFrom + 5;
    const Bytes data = testing_support::RandomBytes(kSize, 17);
    const testing_support::TempDir dir;
    const std::string path = dir.Write("file.bin", data);
    const struct {
        std::int64_t start;
        std::optional<std::int64_t> length;  // none: to the end
        std::int64_t summed;
    } cases[] = {
        {0, 1, 1},
        {8191, 8193, 8193},  // across a block
        {kPiece - 1, 2, 2},  // across a piece
        {kPiece, kPiece, kPiece},
        {1, kReadInPiecesFrom, kReadInPiecesFrom},  // read in pieces, off their grid
        {kReadInPiecesFrom - 1, 2 * kReadInPiecesFrom + 1, 2 * kReadInPiecesFrom + 1},
        {kSize - 1, 10, 1},  // clamped at the end
        {5, std::nullopt, kSize - 5},
        {kSize, std::nullopt, 0},  // an empty part at the end
        {0, 0, 0},
    };
    cli::FileSummer summer;
    for (const auto& c : cases) {
        cli::PartPlan plan;
        plan.range = true;
        plan.start = c.start;
        plan.length = c.length;
        const cli::SumOutcome outcome = cli::SumOf(summer, path, cli::NameOrigin::Operand, plan);
        ASSERT_EQ(outcome.parts.size(), 1u) << c.start << " " << outcome.description;
        const cli::PartSum& part = outcome.parts.front();
        EXPECT_EQ(part.start, c.start);
        EXPECT_EQ(part.size, kSize);
        EXPECT_EQ(part.sum.length, c.summed) << c.start;
        EXPECT_EQ(part.sum.crc, CrcOf(data, c.start, c.summed)) << c.start;
    }
    cli::PartPlan pastTheEnd;
    pastTheEnd.range = true;
    pastTheEnd.start = kSize + 1;
    const cli::SumOutcome refused = cli::SumOf(summer, path, cli::NameOrigin::Operand, pastTheEnd);
    EXPECT_FALSE(refused.sum);
    EXPECT_EQ(refused.description, "the range starts past the end (3145733 bytes)");
}

TEST(Parts, CountsOfBytesAndRangesAreReadAsWritten) {
    const struct {
        const char* text;
        std::optional<std::int64_t> bytes;
    } cases[] = {
        {"0", 0},
        {"1024", 1024},
        {"1k", 1024},
        {"1K", 1024},
        {"3M", 3 << 20},
        {"2g", std::int64_t{2} << 30},
        {"1T", std::int64_t{1} << 40},
        {"", std::nullopt},
        {"K", std::nullopt},
        {"-1", std::nullopt},
        {"1.5G", std::nullopt},
        {"1KB", std::nullopt},
        {" 1", std::nullopt},
        {"9999999999T", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(cli::ParseByteCount(c.text), c.bytes) << c.text;
    }
    cli::PartPlan plan;
    EXPECT_TRUE(cli::ParseRange("1G:512k", plan));
    EXPECT_EQ(plan.start, std::int64_t{1} << 30);
    EXPECT_EQ(plan.length, 512 * 1024);
    EXPECT_TRUE(cli::ParseRange("7:", plan));
    EXPECT_EQ(plan.length, std::nullopt);
    for (const char* bad : {"7", ":5", "a:b", "1:2:3"}) {
        EXPECT_FALSE(cli::ParseRange(bad, plan)) << bad;
    }
}

// Parts from several hosts, shuffled and one given twice, join into the
// whole file's CRC; a gap, an overlap or sizes that disagree do not join.
TEST(Parts, PartsJoinIntoTheWholeOnlyWhenTheyCoverItOnce) {
    const Bytes data = testing_support::RandomBytes(10'000, 3);
    const auto part = [&](std::int64_t start, std::int64_t length, std::int64_t size = 10'000) {
        return cli::PartSum{start, {CrcOf(data, start, length), length}, size};
    };
    std::vector<cli::PartSum> parts;
    for (std::int64_t start = 0; start < 10'000; start += 3'000) {
        parts.push_back(part(start, std::min<std::int64_t>(3'000, 10'000 - start)));
    }
    parts.push_back(parts[1]);  // a job run again
    std::shuffle(parts.begin(), parts.end(), std::mt19937(5));
    cli::PartJoin join;
    for (const cli::PartSum& p : parts) {
        join.Add(p);
    }
    std::string problem;
    EXPECT_EQ(join.Join(problem), CrcOf(data, 0, 10'000)) << problem;

    const struct {
        std::vector<cli::PartSum> parts;
        const char* problem;
    } faults[] = {
        {{part(0, 3'000), part(6'000, 4'000)}, "bytes 3000 to 5999 are in no part"},
        {{part(0, 6'000), part(5'000, 5'000)}, "bytes 5000 to 5999 are in more than one part"},
        {{part(0, 5'000), part(5'000, 5'000, 10'001)},
         "the parts disagree on its size (10000 and 10001 bytes)"},
        {{part(0, 9'999)}, "bytes 9999 to 9999 are in no part"},
    };
    for (const auto& fault : faults) {
        cli::PartJoin broken;
        for (const cli::PartSum& p : fault.parts) {
            broken.Add(p);
        }
        EXPECT_EQ(broken.Join(problem), std::nullopt);
        EXPECT_EQ(problem, fault.problem);
    }
    cli::PartJoin empty;
    empty.Add({0, {0, 0}, 0});
    EXPECT_EQ(empty.Join(problem), 0u);
}

}  // namespace
