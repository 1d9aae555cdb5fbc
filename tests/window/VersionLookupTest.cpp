// The version lookup on fixture programs compiled with their own version
// resources.

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/Application.h"
#include "platform/win32/FileDate.h"
#include "tests/support/TempDir.h"
#include "tests/window/WindowHarness.h"

namespace {

using namespace testing_support;

std::string Digits300() {
    std::string digits;
    for (int i = 1; i <= 300; ++i) {
        digits += static_cast<char>('0' + i % 10);
    }
    return digits;
}

struct VersionCase {
    const char* fixture;
    std::string version;
    std::int32_t language;
};

TEST_F(WindowTest, VersionStringsOfTheFirstTranslation) {
    const VersionCase cases[] = {
        {"us_english.exe", "1.06.0008", 0x040904B0},
        {"neutral.exe", "3.1.4 neutral", 0x000004E4},
        {"high_codepage.exe", "7.7 hohe Codepage", 0x0407FDE9},
        {"two_translations.exe", "2.0 deutsch", 0x040704E4},
        {"punctuation.exe", "5.2.1 (build 77; beta, 2026-12) - final?", 0x040904B0},
        {"empty_version.exe", "", 0x040904B0},
        {"no_file_version.exe", "", 0x040904B0},
        {"no_translation.exe", "", 0},
        {"long_version.exe", Digits300(), 0x040904B0},
    };
    for (const VersionCase& c : cases) {
        const std::string path = FixturePath(c.fixture);
        platform::Date date{1.0};
        std::string version = "previous";
        std::int32_t language = -1;
        SetText("txtVersion", "previous");
        window->GetFileInfo(path, date, version, language);
        EXPECT_EQ(version, c.version) << c.fixture;
        EXPECT_EQ(Text("txtVersion"), c.version) << c.fixture;
        EXPECT_EQ(language, c.language) << c.fixture;
        EXPECT_DOUBLE_EQ(date.value, platform::FileDateTime(path).value) << c.fixture;
        EXPECT_GT(date.value, 40'000.0) << c.fixture;  // after 2009
    }
}

TEST_F(WindowTest, FilesWithoutVersionInformation) {
    const TempDir dir;
    for (const std::string& path :
         {FixturePath("no_version.exe"), dir.Write("plain.txt", BytesOf("just text")),
          dir.PathOf("missing.exe")}) {
        platform::Date date{1.0};
        std::string version = "previous";
        std::int32_t language = -1;
        SetText("txtVersion", "previous");
        window->GetFileInfo(path, date, version, language);
        EXPECT_EQ(version, "") << path;
        EXPECT_EQ(Text("txtVersion"), "") << path;
        EXPECT_EQ(language, 0) << path;
        EXPECT_EQ(date, platform::Date{}) << path;
    }
}

TEST_F(WindowTest, ACheckEmptiesTheVersionOfAFileWithoutOne) {
    SetText("txtFileName", FixturePath("us_english.exe"));
    Click("cmdHash");
    ASSERT_EQ(Text("txtVersion"), "1.06.0008");
    SetText("txtFileName", FixturePath("no_version.exe"));
    Click("cmdHash");
    EXPECT_EQ(Text("txtVersion"), "");
    EXPECT_NE(Text("txtFileSize"), "");
}

}  // namespace
