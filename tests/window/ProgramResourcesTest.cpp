// The built programs' own resources, read from the .exe files as Windows
// reads them: the version both show and, for the window, its icon group.

#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "platform/Utf8Path.h"
#include "report/FileVersionLookup.h"
#include "tests/window/BuiltProgram.h"

namespace {

TEST(ProgramResources, BothProgramsCarryTheVersionInTheUsEnglishUnicodeTable) {
    for (const char* program : {WINDOW_PROGRAM, CONSOLE_PROGRAM}) {
        const std::string path = testing_support::BuiltProgram(program);
        for (const platform::FileProperties* library :
             {&platform::SystemFileProperties(), &platform::ReaderFileProperties()}) {
            const report::FileVersion found = report::LookUpFileVersion(path, *library);
            EXPECT_TRUE(found.hasVersionInfo) << path;
            EXPECT_EQ(found.translation, 0x040904B0) << path;
            EXPECT_EQ(found.version, "1.06.0008") << path;
        }
    }
}

// A built program, loaded for its resources alone.
class LoadedProgram {
public:
    explicit LoadedProgram(const char* built)
        : path_(testing_support::BuiltProgram(built)),
          module_(LoadLibraryExW(platform::PathFromUtf8(path_).c_str(), nullptr,
                                 LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE)) {}
    ~LoadedProgram() {
        if (module_ != nullptr) {
            FreeLibrary(module_);
        }
    }
    LoadedProgram(const LoadedProgram&) = delete;
    LoadedProgram& operator=(const LoadedProgram&) = delete;

    const std::string& Path() const { return path_; }
    bool Loaded() const { return module_ != nullptr; }
    // The bytes of resource `id` of `type`; empty when there is none.
    std::string_view Resource(int id, int type) const {
        const HRSRC found = FindResourceW(module_, MAKEINTRESOURCEW(id), MAKEINTRESOURCEW(type));
        if (found == nullptr) {
            return {};
        }
        return {static_cast<const char*>(LockResource(LoadResource(module_, found))),
                SizeofResource(module_, found)};
    }

private:
    std::string path_;
    HMODULE module_;
};

constexpr int kIconImage = 3;   // RT_ICON
constexpr int kIconGroup = 14;  // RT_GROUP_ICON
constexpr int kManifest = 24;   // RT_MANIFEST

// Icon group 1 of the window program: one 48 x 48 image of 256 colours,
// numbered 30001.
TEST(ProgramResources, TheWindowsIconGroupHoldsOne48PixelImageOf256Colours) {
    const LoadedProgram program(WINDOW_PROGRAM);
    ASSERT_TRUE(program.Loaded()) << program.Path();
    const std::string_view group = program.Resource(1, kIconGroup);
    ASSERT_EQ(group.size(), 6u + 14u);  // header and one entry
    const auto byte = [group](int at) { return static_cast<unsigned char>(group[at]); };
    const auto word = [&byte](int at) { return byte(at) | byte(at + 1) << 8; };
    EXPECT_EQ(word(2), 1);           // an icon group
    EXPECT_EQ(word(4), 1);           // of one image
    EXPECT_EQ(byte(6), 48);          // width
    EXPECT_EQ(byte(7), 48);          // height
    EXPECT_EQ(word(6 + 6), 8);       // bits per pixel
    EXPECT_EQ(word(6 + 12), 30001);  // the image's number
    EXPECT_FALSE(program.Resource(30001, kIconImage).empty());
}

// The manifest both programs carry: the machine they are built for, UTF-8 as
// the ANSI code page, the DPI of each monitor, long paths, and the systems
// the program is made for.
TEST(ProgramResources, TheManifestDeclaresWhatTheProgramsRelyOn) {
    for (const char* built : {WINDOW_PROGRAM, CONSOLE_PROGRAM}) {
        const LoadedProgram program(built);
        ASSERT_TRUE(program.Loaded()) << program.Path();
        const std::string_view manifest = program.Resource(1, kManifest);
        for (const char* declared :
             {sizeof(void*) == 8 ? "processorArchitecture=\"amd64\""
                                 : "processorArchitecture=\"x86\"",
              "<activeCodePage "
              "xmlns=\"http://schemas.microsoft.com/SMI/2019/WindowsSettings\">UTF-8<",
              ">PerMonitorV2, PerMonitor<", ">true/pm<",
              "<longPathAware "
              "xmlns=\"http://schemas.microsoft.com/SMI/2016/WindowsSettings\">true<",
              "{35138b9a-5d96-4fbd-8e2d-a2440225f93a}",     // Windows 7
              "{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}"}) {  // Windows 10 and 11
            EXPECT_NE(manifest.find(declared), std::string_view::npos)
                << program.Path() << ": " << declared;
        }
    }
}

}  // namespace
