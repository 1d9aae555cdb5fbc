// Picking and checking a file: the real open-file dialog, the boxes, errors.

#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/cBinaryFileStream.h"
#include "engine/cCRC32.h"
#include "platform/Application.h"
#include "platform/win32/TextConversion.h"
#include "tests/support/ReferenceCrc32.h"
#include "tests/support/TempDir.h"
#include "tests/support/win32/DialogDriver.h"
#include "tests/support/win32/ScriptedCommonDialogs.h"
#include "tests/window/WindowHarness.h"

namespace {

using namespace testing_support;
using namespace std::string_literals;

std::string HexOf(std::uint32_t value) {
    char text[9];
    std::snprintf(text, sizeof text, "%X", static_cast<unsigned>(value));
    return text;
}

// Bytes whose CRC-32 satisfies `wanted`, found by counting.
Bytes BytesWithCrc(bool (*wanted)(std::uint32_t)) {
    for (std::uint32_t i = 0;; ++i) {
        const Bytes bytes = BytesOf("sample " + std::to_string(i));
        if (wanted(ReferenceCrc32(bytes))) {
            return bytes;
        }
    }
}

TEST_F(WindowTest, PickingAFileShowsItsSizeCrcAndVersion) {
    const std::string path = FixturePath("us_english.dll");
    const auto size = std::filesystem::file_size(path);
    ConfirmNextDialogWith(path);
    Click("cmdPick");
    ASSERT_TRUE(DialogWasAnswered());
    EXPECT_TRUE(presented.empty());
    EXPECT_EQ(Text("txtFileName"), path);
    EXPECT_EQ(Text("txtFileSize"), std::to_string(size));
    EXPECT_EQ(Text("txtVersion"), "1.06.0008");
    cBinaryFileStream stream;
    stream.file(path);
    EXPECT_EQ(Text("txtCRC32"), HexOf(static_cast<std::uint32_t>(cCRC32().GetFileCrc32(stream))));
}

TEST_F(WindowTest, CancelWithAnEmptyBoxPresentsFileNotFoundAndChangesNothing) {
    CancelNextDialog();
    Click("cmdPick");
    ASSERT_TRUE(DialogWasAnswered());
    ASSERT_EQ(presented.size(), 1u);
    EXPECT_EQ(presented[0].Number(), 53);
    EXPECT_EQ(presented[0].Source(), platform::ExecutableName() + ".File");
    EXPECT_EQ(presented[0].Description(), "File not found");
    EXPECT_EQ(Boxes(), (std::vector<std::string>{"", "", ""}));
    EXPECT_TRUE(IsWindow(Form().hWnd()));
}

TEST_F(WindowTest, CancelAfterACheckChecksTheSameFileAgain) {
    const std::string path = FixturePath("punctuation.dll");
    ConfirmNextDialogWith(path);
    Click("cmdPick");
    const auto results = Boxes();
    ASSERT_NE(results[0], "");
    for (const char* box : {"txtFileSize", "txtCRC32", "txtVersion"}) {
        SetText(box, "stale");
    }
    CancelNextDialog();
    Click("cmdPick");
    EXPECT_EQ(Text("txtFileName"), path);
    EXPECT_EQ(Boxes(), results);
    EXPECT_TRUE(presented.empty());
}

TEST_F(WindowTest, FiguresOfSmallAndSpecialFiles) {
    const TempDir dir;
    const Bytes lowCrc = BytesWithCrc([](std::uint32_t crc) { return crc < 0x10000000u; });
    const Bytes topBitCrc = BytesWithCrc([](std::uint32_t crc) { return crc >= 0x80000000u; });
    const struct {
        std::string name;
        Bytes bytes;
    } files[] = {
        {"empty.bin", {}},
        {"low crc.bin", lowCrc},
        {"top bit.bin", topBitCrc},
        {"Prüfsumme €.txt", BytesOf("123456789")},
    };
    for (const auto& f : files) {
        SetText("txtFileName", dir.Write(f.name, f.bytes));
        Click("cmdHash");
        EXPECT_EQ(Text("txtFileSize"), std::to_string(f.bytes.size())) << f.name;
        EXPECT_EQ(Text("txtCRC32"), HexOf(ReferenceCrc32(f.bytes))) << f.name;
        EXPECT_EQ(Text("txtVersion"), "") << f.name;
    }
    EXPECT_EQ(HexOf(ReferenceCrc32(lowCrc)).size() < 8, true);
    EXPECT_EQ(HexOf(ReferenceCrc32(topBitCrc)).size(), 8u);
    EXPECT_TRUE(presented.empty());
}

TEST_F(WindowTest, AMissingFileKeepsTheOldResultsBesideTheNewPath) {
    SetText("txtFileName", FixturePath("us_english.dll"));
    Click("cmdHash");
    const auto results = Boxes();
    const TempDir dir;
    const std::string missing = dir.PathOf("gone.bin");
    SetText("txtFileName", missing);
    Click("cmdHash");
    ASSERT_EQ(presented.size(), 1u);
    EXPECT_EQ(presented[0].Number(), 53);
    EXPECT_EQ(Text("txtFileName"), missing);
    EXPECT_EQ(Boxes(), results);
}

// A name that opens a device rather than a file on a disk is refused with
// 52 before any read: the check never waits on a port or the console.
TEST_F(WindowTest, ADeviceNameIsRefusedBeforeAnyRead) {
    SetText("txtFileName", FixturePath("us_english.dll"));
    Click("cmdHash");
    const auto results = Boxes();
    for (const char* device : {"COM1", "aux.txt", "CON"}) {
        presented.clear();
        SetText("txtFileName", device);
        Click("cmdHash");
        ASSERT_EQ(presented.size(), 1u) << device;
        EXPECT_EQ(presented[0].Number(), 52) << device;
        EXPECT_EQ(presented[0].Description(), "Bad file name or number") << device;
        EXPECT_EQ(Boxes(), results) << device;
    }
}

// A pipe whose writer never writes: a read of it would wait for good. The
// check ends in an error instead (52 where the pipe opens; under Wine its
// name is refused already by the look-up that finds the file), and the
// boxes keep what they held.
TEST_F(WindowTest, APipeThatNeverAnswersEndsInAnError) {
    SetText("txtFileName", FixturePath("us_english.dll"));
    Click("cmdHash");
    const auto results = Boxes();
    const std::string pipeName =
        "\\\\.\\pipe\\crc32check-silent-" + std::to_string(GetCurrentProcessId());
    const HANDLE silentWriter =
        CreateNamedPipeW(platform::ToUtf16(pipeName).c_str(), PIPE_ACCESS_OUTBOUND, PIPE_TYPE_BYTE,
                         PIPE_UNLIMITED_INSTANCES, 0, 0, 0, nullptr);
    ASSERT_NE(silentWriter, INVALID_HANDLE_VALUE);
    SetText("txtFileName", pipeName);
    Click("cmdHash");
    ASSERT_EQ(presented.size(), 1u);
    EXPECT_EQ(Boxes(), results);
    CloseHandle(silentWriter);
}

TEST_F(WindowTest, PickButtonHandsTheWindowsArgumentsToTheDialog) {
    const ScriptedCommonDialogs scripted;
    ScriptedCommonDialogs::answer = 0;
    SetText("txtFileName", FixturePath("us_english.dll"));
    Click("cmdPick");
    ASSERT_EQ(ScriptedCommonDialogs::calls.size(), 1u);
    const auto& call = ScriptedCommonDialogs::calls[0];
    EXPECT_EQ(call.record.hwndOwner, Form().hWnd());
    EXPECT_EQ(call.record.Flags, 0x1000u);
    EXPECT_EQ(call.filterList, "All (*.*)\0 *.*\0\0"s);
    EXPECT_EQ(call.record.nFilterIndex, 1u);
    // Cancelled: the check ran on the path already in the box.
    EXPECT_EQ(Text("txtVersion"), "1.06.0008");
}

}  // namespace
