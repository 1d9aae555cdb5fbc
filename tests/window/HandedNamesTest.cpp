// Names as users hand them over: names of things that are not files on a
// disk are refused with 52 (a pipe no server offers with 53, as a missing
// file); quotes around a name are taken off, and a quote never reaches a
// file name; drops are refused while a modal box is up.

#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/win32/TextConversion.h"
#include "tests/support/TempDir.h"
#include "tests/support/win32/DialogDriver.h"
#include "tests/support/win32/ScriptedCommonDialogs.h"
#include "tests/window/WindowHarness.h"
#include "tests/window/CountedVersionSteps.h"

namespace {

using namespace testing_support;

std::string PipeName(const char* what) {
    return "\\\\.\\pipe\\crc32check-" + std::string(what) + "-" +
           std::to_string(GetCurrentProcessId());
}

// A live server behind each name: a pipe with an instance waiting for a
// client, a mailslot. Every spelling of a device, a volume and the device
// namespace is refused by its name, before any look-up of a file.
TEST_F(WindowTest, NamesOfWhatIsNotAFileOnADiskGive52AndAPipeNobodyOffers53) {
    const std::string live = PipeName("live");
    const HANDLE server =
        CreateNamedPipeW(platform::ToUtf16(live).c_str(), PIPE_ACCESS_DUPLEX | FILE_FLAG_OVERLAPPED,
                         PIPE_TYPE_BYTE, 1, 0, 0, 0, nullptr);
    ASSERT_NE(server, INVALID_HANDLE_VALUE);
    const std::string slot = "\\\\.\\mailslot\\crc32check-" + std::to_string(GetCurrentProcessId());
    const HANDLE mailslot = CreateMailslotW(platform::ToUtf16(slot).c_str(), 0, 0, nullptr);
    ASSERT_NE(mailslot, INVALID_HANDLE_VALUE);
    const TempDir dir;
    SetText("txtFileName", dir.Write("before.txt", BytesOf("123456789")));
    Click("cmdHash");
    const auto results = Boxes();
    const CountedVersionSteps versions;
    const struct {
        std::string name;
        std::int32_t number;
    } cases[] = {
        {live, 52},
        {"//./pipe/crc32check-live-" + std::to_string(GetCurrentProcessId()), 52},
        {"\\\\?\\pipe\\crc32check-live-" + std::to_string(GetCurrentProcessId()), 52},
        {slot, 52},
        {"\\\\.\\C:", 52},
        {"\\\\?\\C:", 52},
        {"\\\\.\\C:\\windows\\win.ini", 52},
        {"\\\\.\\NUL", 52},
        {"\\\\?\\GLOBALROOT\\Device\\Null", 52},
        {"\\\\.\\PhysicalDrive0", 52},
        {"COM1", 52},
        {"C:\\windows\\aux.txt", 52},
        {"CON", 52},
        {"Z:\\dev\\null", 52},
        {"Z:\\dev\\tty", 52},
        {"\\\\localhost\\pipe\\crc32check-live-" + std::to_string(GetCurrentProcessId()), 52},
        {PipeName("nobody"), 53},
    };
    for (const auto& c : cases) {
        presented.clear();
        SetText("txtFileName", c.name);
        Click("cmdHash");
        ASSERT_EQ(presented.size(), 1u) << c.name;
        EXPECT_EQ(presented[0].Number(), c.number) << c.name;
        EXPECT_EQ(Boxes(), results) << c.name;
    }
    EXPECT_TRUE(versions.looked.empty());
    // The live server was never connected to: its one instance still waits.
    OVERLAPPED pending{};
    pending.hEvent = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    EXPECT_FALSE(ConnectNamedPipe(server, &pending));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_IO_PENDING));
    CancelIo(server);
    CloseHandle(pending.hEvent);
    CloseHandle(mailslot);
    CloseHandle(server);
}

// "Copy as path" quotes a name; a drive's quoted name is read as a quote
// after it. The quotes go, the name is checked, and what is left of a
// quote is refused before it reaches the file system.
TEST_F(WindowTest, QuotesAroundANameInTheBoxAreTakenOff) {
    const TempDir dir;
    const std::string file = dir.Write("Prüf summe.txt", BytesOf("123456789"));
    SetText("txtFileName", "\"" + file + "\"");
    Click("cmdHash");
    EXPECT_TRUE(presented.empty());
    EXPECT_EQ(Text("txtFileName"), file);
    EXPECT_EQ(Text("txtCRC32"), "CBF43926");

    // A folder in quotes gets the error the folder itself gets.
    const std::string folder = dir.Root().string() + "\\";
    SetText("txtFileName", folder);
    Click("cmdHash");
    ASSERT_EQ(presented.size(), 1u);
    const std::int32_t folderError = presented[0].Number();
    presented.clear();
    SetText("txtFileName", "\"" + folder + "\"");
    Click("cmdHash");
    ASSERT_EQ(presented.size(), 1u);
    EXPECT_EQ(presented[0].Number(), folderError);
    EXPECT_EQ(Text("txtFileName"), folder);

    // One pair only; a quote inside or left over is a bad file name.
    const CountedVersionSteps versions;
    for (const std::string& name :
         std::vector<std::string>{"\"\"" + file + "\"\"", file + "\"", "C:\\\"", "\"" + file}) {
        presented.clear();
        SetText("txtFileName", name);
        Click("cmdHash");
        ASSERT_EQ(presented.size(), 1u) << name;
        EXPECT_EQ(presented[0].Number(), 52) << name;
    }
    EXPECT_TRUE(versions.looked.empty());
}

// A drop while the Open dialog is up or an error box shows is refused,
// then and later: only the check the box belongs to runs.
TEST_F(WindowTest, ADropWhileAModalBoxIsUpIsRefused) {
    const TempDir dir;
    const std::string dropped = dir.Write("dropped.txt", BytesOf("dropped"));
    const std::string picked = FixturePath("us_english.dll");
    const CountedVersionSteps versions;

    // The real dialog: the drop waits in the queue until the dialog's own
    // loop hands it to the window.
    PostMessageW(Form().hWnd(), WM_DROPFILES, reinterpret_cast<WPARAM>(MakeDrop({dropped})), 0);
    ConfirmNextDialogWith(picked);
    Click("cmdPick");
    ASSERT_TRUE(DialogWasAnswered());
    EXPECT_EQ(versions.looked, std::vector<std::string>{picked});
    EXPECT_EQ(Text("txtFileName"), picked);

    // While the dialog (a stand-in here) has the window disabled.
    {
        const ScriptedCommonDialogs scripted;
        ScriptedCommonDialogs::answer = 0;
        const HWND window = Form().hWnd();
        ScriptedCommonDialogs::respond = [window, &dropped](OPENFILENAMEW&) {
            EnableWindow(window, FALSE);
            SendMessageW(window, WM_DROPFILES, reinterpret_cast<WPARAM>(MakeDrop({dropped})), 0);
            EnableWindow(window, TRUE);
        };
        Click("cmdPick");
    }
    EXPECT_EQ(versions.looked, (std::vector<std::string>{picked, picked}));

    // While an error box is up.
    static HWND window = nullptr;
    static std::string drop;
    window = Form().hWnd();
    drop = dropped;
    const forms::ErrorPresenter recorder = forms::SetErrorPresenter([](const auto& error) {
        presented.push_back(error);
        SendMessageW(window, WM_DROPFILES, reinterpret_cast<WPARAM>(MakeDrop({drop})), 0);
    });
    SetText("txtFileName", dir.PathOf("missing.txt"));
    Click("cmdHash");
    forms::SetErrorPresenter(recorder);
    ASSERT_EQ(presented.size(), 1u);
    EXPECT_EQ(presented[0].Number(), 53);
    EXPECT_EQ(Text("txtFileName"), dir.PathOf("missing.txt"));
    Pump();
    EXPECT_EQ(versions.looked.size(), 2u);

    // Afterwards a drop is taken as ever.
    SendMessageW(Form().hWnd(), WM_DROPFILES, reinterpret_cast<WPARAM>(MakeDrop({dropped})), 0);
    EXPECT_EQ(Text("txtFileName"), dropped);
    EXPECT_EQ(versions.looked.size(), 3u);
}

}  // namespace
