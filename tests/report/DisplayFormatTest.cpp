#include <gtest/gtest.h>

#include "report/DetailsText.h"
#include "report/DisplayFormat.h"

namespace {

TEST(DisplayFormat, SizeIsPlainDecimal) {
    EXPECT_EQ(report::SizeText(0), "0");
    EXPECT_EQ(report::SizeText(8193), "8193");
    EXPECT_EQ(report::SizeText(4'294'971'395), "4294971395");
}

TEST(DisplayFormat, CrcIsUpperCaseHexWithoutLeadingZeros) {
    const struct {
        std::int32_t crc;
        const char* text;
    } cases[] = {
        {0, "0"},
        {255, "FF"},
        {0x0ABCDEF1, "ABCDEF1"},
        {-1, "FFFFFFFF"},
        {-873'187'034, "CBF43926"},
        {0x7FFFFFFF, "7FFFFFFF"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(report::CrcText(c.crc), c.text) << c.crc;
    }
}

TEST(DisplayFormat, TranslationNamesAreEightDigits) {
    EXPECT_EQ(report::TranslationTableName(0x040904B0), "040904B0");
    EXPECT_EQ(report::TranslationTableName(0x000004E4), "000004E4");
    EXPECT_EQ(report::TranslationTableName(0x0407FDE9), "0407FDE9");
    EXPECT_EQ(report::TranslationTableName(static_cast<std::int32_t>(0x8409FDE9)), "8409FDE9");
    EXPECT_EQ(report::TranslationTableName(0), "00000000");
}

TEST(DetailsText, FiveLinesWithCrLfAndNoFinalBreak) {
    EXPECT_EQ(report::DetailsText({"C:\\a b\\file.bin", "8193", "1A2B", "1.06.0008"}),
              "Tessivar CRC32 Check - https://tessivar.example\r\n"
              "FileName : C:\\a b\\file.bin\r\n"
              "Size     : 8193\r\n"
              "CRC32    : 1A2B\r\n"
              "Version  : 1.06.0008");
    EXPECT_EQ(report::DetailsText({}),
              "Tessivar CRC32 Check - https://tessivar.example\r\n"
              "FileName : \r\n"
              "Size     : \r\n"
              "CRC32    : \r\n"
              "Version  : ");
}

}  // namespace
