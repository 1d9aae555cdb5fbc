// A 32-bit window on 64-bit Windows: a path typed under the system folder
// shows the size, CRC-32 and version of the file it names, the one 64-bit
// programs see, not its 32-bit copy; a name picked in the window's own Open
// dialog is the file the dialog listed, the 32-bit copy. Run by
// tests/wow64/native-view-test.sh in a 64-bit prefix, which gives the
// figures of each.

#include <gtest/gtest.h>

#include <cstdlib>

#include "tests/support/win32/DialogDriver.h"
#include "tests/support/win32/NativeView.h"
#include "tests/window/WindowHarness.h"

namespace {

class NativeView : public testing_support::WindowTest {};

TEST_F(NativeView, APathTypedUnderTheSystemFolderShowsTheNamedFile) {
    const testing_support::NativeViewFile file = testing_support::NativeViewFromEnvironment();
    SetText("txtFileName", file.path);
    Click("cmdHash");
    EXPECT_TRUE(presented.empty());
    EXPECT_EQ(Text("txtFileName"), file.path);
    EXPECT_EQ(Text("txtFileSize"), std::to_string(file.size));
    EXPECT_EQ(Text("txtCRC32"), file.crc);
    EXPECT_EQ(Text("txtVersion"), file.version);
}

class DialogView : public testing_support::WindowTest {};

// The dialog runs in the redirected view and lists the 32-bit copy (or a
// file only that view has) under system32: picked there, that file is
// checked, and the box shows and the copy button copies the dialog's name.
// Typed over by hand, the same name is the file 64-bit programs see.
TEST_F(DialogView, ANamePickedInTheDialogIsTheFileTheDialogListed) {
    const testing_support::NativeViewFile listed =
        testing_support::NativeViewFromEnvironment("CRC32_DIALOG_VIEW");
    testing_support::ConfirmNextDialogWith(listed.path);
    Click("cmdPick");
    ASSERT_TRUE(testing_support::DialogWasAnswered());
    EXPECT_TRUE(presented.empty());
    EXPECT_EQ(Text("txtFileName"), listed.path);
    EXPECT_EQ(Text("txtFileSize"), std::to_string(listed.size));
    EXPECT_EQ(Text("txtCRC32"), listed.crc);
    EXPECT_EQ(Text("txtVersion"), listed.version);
    Click("cmdHash");  // unedited, still the dialog's
    EXPECT_EQ(Text("txtCRC32"), listed.crc);

    const HWND box = Form().Control("txtFileName");
    SendMessageW(box, EM_SETSEL, 0x7FFF, 0x7FFF);
    SendMessageW(box, WM_CHAR, L'x', 1);
    SendMessageW(box, WM_CHAR, VK_BACK, 1);
    ASSERT_EQ(Text("txtFileName"), listed.path);
    Click("cmdHash");
    if (std::getenv("CRC32_NATIVE_VIEW") != nullptr) {
        const testing_support::NativeViewFile native = testing_support::NativeViewFromEnvironment();
        EXPECT_TRUE(presented.empty());
        EXPECT_EQ(Text("txtCRC32"), native.crc);
    } else {  // a file of the 32-bit view alone is not there for the typed name
        ASSERT_EQ(presented.size(), 1u);
        EXPECT_EQ(presented[0].Number(), 53);
    }
}

}  // namespace
