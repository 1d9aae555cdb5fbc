#include "tests/support/VersionFixtures.h"

#include "platform/Application.h"
#include "platform/Utf8Path.h"
#include "tests/support/TempDir.h"

namespace testing_support {

std::string FixturePath(const std::string& name) {
    const auto directory = platform::PathFromUtf8(platform::ExecutablePath()).parent_path();
    return platform::Utf8FromPath(directory / name);
}

const std::vector<VersionFixture>& VersionFixtures() {
    static const std::vector<VersionFixture> fixtures = [] {
        std::string digits;
        for (int i = 1; i <= 300; ++i) {
            digits += static_cast<char>('0' + i % 10);
        }
        return std::vector<VersionFixture>{
            {"us_english.dll", "1.06.0008", 0x040904B0},
            {"us_english64.dll", "1.06.0008", 0x040904B0},
            {"neutral.dll", "3.1.4 neutral", 0x000004E4},
            {"high_codepage.dll", "7.7 hohe Codepage", 0x0407FDE9},
            {"two_translations.dll", "2.0 deutsch", 0x040704E4},
            {"punctuation.dll", "5.2.1 (build 77; beta, 2026-12) - final?", 0x040904B0},
            {"empty_version.dll", "", 0x040904B0},
            {"no_file_version.dll", "", 0x040904B0},
            {"no_translation.dll", "", 0},
            {"long_version.dll", digits, 0x040904B0},
            {"two_languages.dll", "8.1 English resource", 0x040904B0},
            {"non_ascii.dll",
             "2.0 Pr\xC3\xBC"
             "fung",
             0x040704B0},
            {"beyond_code_pages.dll", "2.0 '13 \xC3\x9F \xE6\x97\xA5\xE6\x9C\xAC", 0x040904B0},
        };
    }();
    return fixtures;
}

}  // namespace testing_support
