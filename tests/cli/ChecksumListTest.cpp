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

// The tagged form, base64 CRCs and the reversed form, each read as the
// tools that write them mean it.
TEST(ChecksumList, TaggedBase64AndReversedLines) {
    using cli::ListStyle;
    const struct {
        const char* line;
        LineKind kind;
        const char* name;
        std::uint32_t crc;
    } cases[] = {
        {"CRC32 (digits.txt) = CBF43926", LineKind::Entry, "digits.txt", 0xCBF43926},
        {"crc32 (digits.txt) = cbf43926", LineKind::Entry, "digits.txt", 0xCBF43926},
        {"CRC32 (digits.txt) = y/Q5Jg==", LineKind::Entry, "digits.txt", 0xCBF43926},
        {"CRC32 (a (1) = b.txt) = CBF43926", LineKind::Entry, "a (1) = b.txt", 0xCBF43926},
        {"CRC32 (with ) in) = 3610A686", LineKind::Entry, "with ) in", 0x3610A686},
        {"\\CRC32 (line\\nfeed) = 3610A686", LineKind::Entry, "line\nfeed", 0x3610A686},
        {"MD5 (digits.txt) = 25f9e794323b453885f5181f1b624d0b", LineKind::Unrecognised, "", 0},
        {"CRC32C (digits.txt) = CBF43926", LineKind::Unrecognised, "", 0},
        {"CRC32 (digits.txt) = CBF4392", LineKind::Unrecognised, "", 0},
        {"CRC32 (digits.txt) = y/Q5Jh==", LineKind::Unrecognised, "", 0},  // not canonical
        {"y/Q5Jg==  digits.txt", LineKind::Entry, "digits.txt", 0xCBF43926},
        {"digits.txt y/Q5Jg==", LineKind::Entry, "digits.txt", 0xCBF43926},
        {"digits.txt y/Q5Jg=", LineKind::Unrecognised, "", 0},
        {"a (b) = c 3610A686", LineKind::Entry, "a (b) = c", 0x3610A686},  // SFV, not a tag
    };
    for (const auto& c : cases) {
        cli::ListEntry entry;
        EXPECT_EQ(cli::ParseListLine(c.line, entry), c.kind) << c.line;
        if (c.kind == LineKind::Entry) {
            EXPECT_EQ(entry.name, c.name) << c.line;
            EXPECT_EQ(entry.crc, c.crc) << c.line;
        }
    }

    // The first "CRC NAME" line decides the list's form; SFV keeps its
    // precedence in either.
    const struct {
        std::vector<const char*> lines;
        std::vector<std::string> names;  // "" for a malformed line
    } lists[] = {
        {{"cbf43926 digits.txt", "3610A686  two blanks"}, {"digits.txt", " two blanks"}},
        {{"3610A686  two blanks", "cbf43926 digits.txt"}, {"two blanks", ""}},
        {{"# a comment", "digits.txt CBF43926", "cbf43926 one"}, {"digits.txt", "one"}},
        {{"cbf43926 ABCDEF01"}, {"cbf43926"}},  // SFV first
        {{"cbf43926 *star"}, {"star"}},         // the binary mark: the *sum tools' form
    };
    for (const auto& list : lists) {
        ListStyle style = ListStyle::Undecided;
        std::vector<std::string> names;
        for (const char* line : list.lines) {
            cli::ListEntry entry;
            const LineKind kind = cli::ParseListLine(line, entry, &style);
            if (kind != LineKind::Ignored) {
                names.push_back(kind == LineKind::Entry ? entry.name : "");
            }
        }
        EXPECT_EQ(names, list.names) << list.lines.front();
    }
    cli::ListEntry entry;
    EXPECT_EQ(cli::ParseListLine("cbf43926 digits.txt", entry), LineKind::Unrecognised);
}

// The program's tagged and base64 lines read back; lines ended with NUL
// carry names as they are.
TEST(ChecksumList, TaggedAndBase64LinesReadBack) {
    const cli::LineStyle base64{cli::CrcForm::Base64, true};
    for (const std::string name : {"a b.txt", "line\nfeed", "x) = y", "-"}) {
        for (const std::string& line :
             {cli::TagLine(name, 0xCBF43926), cli::TagLine(name, 0xCBF43926, base64),
              cli::SumLine(name, 0xCBF43926, base64)}) {
            cli::ListEntry entry;
            ASSERT_EQ(cli::ParseListLine(line, entry), LineKind::Entry) << line;
            EXPECT_EQ(entry.name, name) << line;
            EXPECT_EQ(entry.crc, 0xCBF43926u) << line;
        }
    }
    EXPECT_EQ(cli::TagLine("digits.txt", 0xCBF43926), "CRC32 (digits.txt) = CBF43926");
    EXPECT_EQ(cli::TagLine("digits.txt", 0xCBF43926, base64), "CRC32 (digits.txt) = y/Q5Jg==");
    EXPECT_EQ(cli::SumLine("a\nb", 0, {cli::CrcForm::Hex, false}), "00000000  a\nb");
    EXPECT_EQ(cli::CrcText(0, cli::CrcForm::Base64), "AAAAAA==");
    EXPECT_EQ(cli::CrcText(0xFFFFFFFF, cli::CrcForm::Base64), "/////w==");
}

}  // namespace
