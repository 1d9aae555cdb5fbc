#include "cli/ChecksumList.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using cli::LineKind;

TEST(ChecksumList, LinesOfBothFormats) {
    const struct {
        const char* line;
        LineKind kind;
        const char* name;
        std::uint32_t crc;
    } cases[] = {
        {"digits.txt CBF43926", LineKind::Entry, "digits.txt", 0xCBF43926},
        {"with blank.txt 3610a686\r", LineKind::Entry, "with blank.txt", 0x3610A686},
        {"CBF43926  digits.txt", LineKind::Entry, "digits.txt", 0xCBF43926},
        {"cbf43926 *digits.txt", LineKind::Entry, "digits.txt", 0xCBF43926},
        {"3610A686  with  two blanks.txt", LineKind::Entry, "with  two blanks.txt", 0x3610A686},
        {"; a comment", LineKind::Ignored, "", 0},
        {"   ; a comment after blanks", LineKind::Ignored, "", 0},
        {"# a comment", LineKind::Ignored, "", 0},
        {"\t# an indented comment", LineKind::Ignored, "", 0},
        {"digits.txt\tcbf43926", LineKind::Entry, "digits.txt", 0xCBF43926},
        {"digits.txt   CBF43926  \t", LineKind::Entry, "digits.txt", 0xCBF43926},
        {"CBF43926\tdigits.txt", LineKind::Unrecognised, "", 0},
        {"CBF43926   leading blank.txt", LineKind::Entry, " leading blank.txt", 0xCBF43926},
        {"CBF43926  trailing blank.txt ", LineKind::Entry, "trailing blank.txt ", 0xCBF43926},
        {"  \tCBF43926  blanks before", LineKind::Entry, "blanks before", 0xCBF43926},
        {"CBF43926  #not a comment", LineKind::Entry, "#not a comment", 0xCBF43926},
        {"\\CBF43926  line\\nfeed\\\\back", LineKind::Entry, "line\nfeed\\back", 0xCBF43926},
        {"\\cr\\rname CBF43926", LineKind::Entry, "cr\rname", 0xCBF43926},
        {"\\CBF43926  bad\\escape", LineKind::Unrecognised, "", 0},
#ifdef _WIN32
        {"sub\\digits.txt CBF43926", LineKind::Entry, "sub\\digits.txt", 0xCBF43926},
#else
        {"sub\\digits.txt CBF43926", LineKind::Entry, "sub/digits.txt", 0xCBF43926},
#endif
        {"   ", LineKind::Ignored, "", 0},
        {"\r", LineKind::Ignored, "", 0},
        {"digits.txt CBF4392", LineKind::Unrecognised, "", 0},
        {"digits.txt XBF43926", LineKind::Unrecognised, "", 0},
        {"CBF43926", LineKind::Unrecognised, "", 0},
        {" CBF43926", LineKind::Unrecognised, "", 0},
        {"just words", LineKind::Unrecognised, "", 0},
    };
    for (const auto& c : cases) {
        cli::ListEntry entry;
        EXPECT_EQ(cli::ParseListLine(c.line, entry), c.kind) << c.line;
        if (c.kind == LineKind::Entry) {
            EXPECT_EQ(entry.name, c.name) << c.line;
            EXPECT_EQ(entry.crc, c.crc) << c.line;
        }
    }
}

// Every name this program writes reads back, however odd: in "CRC  NAME"
// always; in SFV exactly when SfvCanCarry says so, and the rest it refuses.
TEST(ChecksumList, WrittenLinesReadBack) {
    const struct {
        const char* name;
        bool sfv;
    } cases[] = {
        {"a b.txt", true},      {"line\nfeed", true},
        {"back\\slash", true},  {"cr\rname", true},
        {"\\", true},           {"\\\\server\\share\\f", true},
        {"12345678 x", true},   {"-", true},
        {"tab\tin", true},      {" lead", false},
        {"trail ", false},      {"trail\t", false},
        {"#hash", false},       {";semi", false},
        {"12345678  x", false}, {"12345678 *x", false},
        {"abcdef01  y", false},
    };
    for (const auto& c : cases) {
        const std::string name = c.name;
        EXPECT_EQ(cli::SfvCanCarry(name), c.sfv) << name;
        std::vector<std::string> lines{cli::SumLine(name, 0x0000ABCD)};
        if (c.sfv) {
            lines.push_back(cli::SfvLine(name, 0x0000ABCD));
        }
        for (const std::string& line : lines) {
            cli::ListEntry entry;
            ASSERT_EQ(cli::ParseListLine(line, entry), LineKind::Entry) << line;
            EXPECT_EQ(entry.name, name) << line;
            EXPECT_EQ(entry.crc, 0x0000ABCDu) << line;
        }
    }
    EXPECT_EQ(cli::SumLine("a\nb", 0xABC), "\\00000ABC  a\\nb");
#ifdef _WIN32
    // A folder separator, as Windows tools write paths.
    EXPECT_EQ(cli::SfvLine("a\\b", 0xABC), "a\\b 00000ABC");
    EXPECT_EQ(cli::SumLine("C:\\dir\\file", 0xABC), "00000ABC  C:\\dir\\file");
    EXPECT_EQ(cli::SumLine("C:\\a\nb", 0xABC), "\\00000ABC  C:\\\\a\\nb");
    EXPECT_EQ(cli::SumLine("\\\\server\\f", 0xABC), "00000ABC  \\\\server\\f");
    // The escape mark, then the name escaped.
    EXPECT_EQ(cli::SfvLine("\\\\server\\f", 0xABC), "\\\\\\\\\\server\\\\f 00000ABC");
#else
    EXPECT_EQ(cli::SfvLine("a\\b", 0xABC), "\\a\\\\b 00000ABC");
#endif
    EXPECT_EQ(cli::SfvLine("x", 0xABC), "x 00000ABC");
    EXPECT_EQ(cli::SumLine("x", 0xABC), "00000ABC  x");
}

}  // namespace
