// The built programs' own resources, read from the .exe files as Windows
// reads them: the version both show and, for the window, its icon group.

#include <windows.h>

#include <gtest/gtest.h>

#include <string>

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

// Icon group 1 of the window program: one 48 x 48 image of 256 colours,
// numbered 30001.
TEST(ProgramResources, TheWindowsIconGroupHoldsOne48PixelImageOf256Colours) {
    const std::string path = testing_support::BuiltProgram(WINDOW_PROGRAM);
    const HMODULE program =
        LoadLibraryExW(platform::PathFromUtf8(path).c_str(), nullptr,
                       LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
    ASSERT_NE(program, nullptr) << path;
    const HRSRC group = FindResourceW(program, MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(14));
    ASSERT_NE(group, nullptr);
    ASSERT_EQ(SizeofResource(program, group), 6u + 14u);  // header and one entry
    const auto* bytes = static_cast<const BYTE*>(LockResource(LoadResource(program, group)));
    const auto word = [bytes](int at) { return bytes[at] | bytes[at + 1] << 8; };
    EXPECT_EQ(word(2), 1);           // an icon group
    EXPECT_EQ(word(4), 1);           // of one image
    EXPECT_EQ(bytes[6], 48);         // width
    EXPECT_EQ(bytes[7], 48);         // height
    EXPECT_EQ(word(6 + 6), 8);       // bits per pixel
    EXPECT_EQ(word(6 + 12), 30001);  // the image's number
    EXPECT_NE(FindResourceW(program, MAKEINTRESOURCEW(30001), MAKEINTRESOURCEW(3)), nullptr);
    FreeLibrary(program);
}

// The manifest both programs carry: UTF-8 as the ANSI code page, the DPI of
// each monitor, long paths, and the systems the program is made for.
TEST(ProgramResources, TheManifestDeclaresWhatTheProgramsRelyOn) {
    for (const char* built : {WINDOW_PROGRAM, CONSOLE_PROGRAM}) {
        const std::string path = testing_support::BuiltProgram(built);
        const HMODULE program =
            LoadLibraryExW(platform::PathFromUtf8(path).c_str(), nullptr,
                           LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
        ASSERT_NE(program, nullptr) << path;
        const HRSRC found = FindResourceW(program, MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(24));
        ASSERT_NE(found, nullptr) << path;
        const std::string manifest(
            static_cast<const char*>(LockResource(LoadResource(program, found))),
            SizeofResource(program, found));
        for (const char* declared :
             {"<activeCodePage "
              "xmlns=\"http://schemas.microsoft.com/SMI/2019/WindowsSettings\">UTF-8<",
              ">PerMonitorV2, PerMonitor<", ">true/pm<",
              "<longPathAware "
              "xmlns=\"http://schemas.microsoft.com/SMI/2016/WindowsSettings\">true<",
              "{35138b9a-5d96-4fbd-8e2d-a2440225f93a}",     // Windows 7
              "{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}"}) {  // Windows 10 and 11
            EXPECT_NE(manifest.find(declared), std::string::npos) << path << ": " << declared;
        }
        FreeLibrary(program);
    }
}

}  // namespace
