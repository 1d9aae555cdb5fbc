// The version lookup on program files: the fixtures, Wine's own libraries,
// and broken files. On Windows it runs through the system's library and,
// side by side, through our reader; elsewhere through our reader.

#include "report/FileVersionLookup.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>

#include "platform/Utf8Path.h"
#include "tests/support/TempDir.h"
#include "tests/support/VersionFixtures.h"

namespace {

using namespace testing_support;
using platform::PathFromUtf8;

const platform::FileProperties& kReader = platform::ReaderFileProperties();

TEST(FileVersionLookup, FixturesGiveTheFirstTranslationsFileVersion) {
    for (const VersionFixture& fixture : VersionFixtures()) {
        for (const auto* library :
             {&kReader, static_cast<const platform::FileProperties*>(nullptr)}) {
            const report::FileVersion found =
                library ? report::LookUpFileVersion(FixturePath(fixture.file), *library)
                        : report::LookUpFileVersion(FixturePath(fixture.file));
            const char* through = library ? "our reader" : "the system's library";
            EXPECT_TRUE(found.hasVersionInfo) << fixture.file << " through " << through;
            EXPECT_EQ(found.version, fixture.version) << fixture.file << " through " << through;
            EXPECT_EQ(found.translation, fixture.translation)
                << fixture.file << " through " << through;
        }
    }
}

TEST(FileVersionLookup, FilesWithoutVersionInformation) {
    const TempDir dir;
    for (const std::string& path :
         {FixturePath("no_version.dll"), dir.Write("plain.txt", BytesOf("MZ just text")),
          dir.Write("empty.bin", {}), dir.PathOf("missing.dll")}) {
        EXPECT_FALSE(report::LookUpFileVersion(path).hasVersionInfo) << path;
        EXPECT_FALSE(report::LookUpFileVersion(path, kReader).hasVersionInfo) << path;
    }
}

std::vector<std::string> WineLibraries() {
    std::vector<std::string> files;
#ifdef _WIN32
    const std::filesystem::path folder = "Z:/usr/lib/i386-linux-gnu/wine/i386-windows";
#else
    const std::filesystem::path folder = "/usr/lib/i386-linux-gnu/wine/i386-windows";
#endif
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        const auto name = entry.path().u8string();
        if (entry.path().extension() == ".dll" || entry.path().extension() == ".exe") {
            files.emplace_back(name.begin(), name.end());
        }
    }
    std::sort(files.begin(), files.end());
    return files;
}

// Real-world program files: Wine's own libraries, read by our reader and,
// on Windows, by the system's library; both must agree on every one.
TEST(FileVersionLookup, WinesOwnLibraries) {
    const auto files = WineLibraries();
    if (files.empty()) {
        GTEST_SKIP() << "Wine's libraries are not installed here";
    }
    int withVersion = 0;
    for (const std::string& file : files) {
        const report::FileVersion ours = report::LookUpFileVersion(file, kReader);
        withVersion += ours.hasVersionInfo && !ours.version.empty();
#ifdef _WIN32
        const report::FileVersion system = report::LookUpFileVersion(file);
        EXPECT_EQ(ours.hasVersionInfo, system.hasVersionInfo) << file;
        EXPECT_EQ(ours.version, system.version) << file;
        EXPECT_EQ(ours.translation, system.translation) << file;
#endif
    }
    std::printf("%zu of Wine's libraries read, %d with a FileVersion\n", files.size(), withVersion);
    // About a third of them carry version information (223 of 648 in Wine 8).
    EXPECT_GT(withVersion, 100);
}

Bytes ReadAll(const std::string& path) {
    std::ifstream in(PathFromUtf8(path), std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

// Every prefix of a fixture, and many copies with bytes overwritten: the
// reader answers or finds nothing, and never reads outside the file (the
// sanitizer build checks that).
TEST(FileVersionLookup, TruncatedAndCorruptedFilesNeverCrash) {
    const TempDir dir;
    const Bytes original = ReadAll(FixturePath("two_translations.dll"));
    ASSERT_GT(original.size(), 512u);
    for (std::size_t length = 0; length < original.size(); length += 3) {
        const std::string path =
            dir.Write("cut.dll", Bytes(original.begin(), original.begin() + length));
        const auto found = report::LookUpFileVersion(path, kReader);
        if (found.hasVersionInfo) {
            EXPECT_TRUE(found.version.empty() || found.version == "2.0 deutsch") << length;
        }
    }
    std::mt19937 generator(99);
    for (int round = 0; round < 3000; ++round) {
        Bytes damaged = original;
        for (int flips = 1 + round % 8; flips > 0; --flips) {
            damaged[generator() % damaged.size()] = static_cast<std::uint8_t>(generator());
        }
        report::LookUpFileVersion(dir.Write("damaged.dll", damaged), kReader);
    }
}

}  // namespace
