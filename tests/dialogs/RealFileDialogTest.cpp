// The open and save dialogs of the platform's own library, answered from a
// thread timer inside their modal loops.

#include <gtest/gtest.h>

#include "dialogs/cCommonDialog.h"
#include "platform/Application.h"
#include "tests/support/TempDir.h"
#include "tests/support/win32/DialogDriver.h"

namespace {

using namespace std::string_literals;
using namespace testing_support;

TEST(RealFileDialogs, OpenConfirmedWithAChosenFile) {
    const TempDir dir;
    const std::string path = dir.Write("chosen file.txt", BytesOf("data"));
    cCommonDialog dialog;
    cCommonDialog::OpenFileArgs args;
    ConfirmNextDialogWith(path);
    ASSERT_TRUE(dialog.VBGetOpenFileName(args));
    EXPECT_TRUE(DialogWasAnswered());
    EXPECT_EQ(args.Filename, path);
    EXPECT_EQ(args.FileTitle, "chosen file.txt");
    EXPECT_EQ(args.Filter, "All (*.*)\0 *.*"s);
    EXPECT_EQ(args.FilterIndex, 1);
    EXPECT_EQ(args.flags & 0x1000, 0x1000);
    EXPECT_EQ(dialog.APIReturn(), 1);
}

TEST(RealFileDialogs, OpenCancelled) {
    cCommonDialog dialog;
    cCommonDialog::OpenFileArgs args;
    args.Filename = "proposed.txt";
    CancelNextDialog();
    EXPECT_FALSE(dialog.VBGetOpenFileName(args));
    EXPECT_TRUE(DialogWasAnswered());
    EXPECT_EQ(args.Filename, "");
    EXPECT_EQ(args.FilterIndex, -1);
    EXPECT_EQ(dialog.APIReturn(), 0);
    EXPECT_EQ(dialog.ExtendedError(), 0);
}

TEST(RealFileDialogs, SaveConfirmedWithANewName) {
    const TempDir dir;
    const std::string path = dir.PathOf("new name.txt");
    cCommonDialog dialog;
    cCommonDialog::SaveFileArgs args;
    ConfirmNextDialogWith(path);
    ASSERT_TRUE(dialog.VBGetSaveFileName(args));
    EXPECT_EQ(args.Filename, path);
    EXPECT_EQ(args.FileTitle, "new name.txt");
    EXPECT_EQ(args.flags & 0x6, 0x6);
}

}  // namespace
