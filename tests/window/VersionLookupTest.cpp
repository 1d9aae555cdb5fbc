// The version lookup on fixture programs compiled with their own version
// resources.

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/Application.h"
#include "forms/FileDate.h"
#include "tests/support/TempDir.h"
#include "tests/window/WindowHarness.h"

namespace {

using namespace testing_support;

TEST_F(WindowTest, VersionStringsOfTheFirstTranslation) {
    for (const VersionFixture& c : VersionFixtures()) {
        const std::string path = FixturePath(c.file);
        platform::Date date{1.0};
        std::string version = "previous";
        std::int32_t language = -1;
        SetText("txtVersion", "previous");
        window->GetFileInfo(path, date, version, language);
        EXPECT_EQ(version, c.version) << c.file;
        EXPECT_EQ(Text("txtVersion"), c.version) << c.file;
        EXPECT_EQ(language, c.translation) << c.file;
        EXPECT_DOUBLE_EQ(date.value, forms::FileDateTime(path).value) << c.file;
        EXPECT_GT(date.value, 40'000.0) << c.file;  // after 2009
    }
}

TEST_F(WindowTest, FilesWithoutVersionInformation) {
    const TempDir dir;
    for (const std::string& path :
         {FixturePath("no_version.dll"), dir.Write("plain.txt", BytesOf("just text")),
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
    SetText("txtFileName", FixturePath("us_english.dll"));
    Click("cmdHash");
    ASSERT_EQ(Text("txtVersion"), "1.06.0008");
    SetText("txtFileName", FixturePath("no_version.dll"));
    Click("cmdHash");
    EXPECT_EQ(Text("txtVersion"), "");
    EXPECT_NE(Text("txtFileSize"), "");
}

}  // namespace
