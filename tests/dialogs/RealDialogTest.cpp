// The dialogs of the platform's own library, answered from a thread timer
// inside their modal loops.

#include <windows.h>

#include <commdlg.h>
#include <gtest/gtest.h>

#include "dialogs/cCommonDialog.h"
#include "platform/Application.h"
#include "dialogs/Devices.h"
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

TEST(RealColourDialog, ConfirmedKeepsTheStartColourAndCancelledGivesMinusOne) {
    cCommonDialog dialog;
    cCommonDialog::ChooseColorArgs args{.Color = 0x00336699};
    ConfirmNextDialog();
    ASSERT_TRUE(dialog.VBChooseColor(args));
    EXPECT_TRUE(DialogWasAnswered());
    EXPECT_EQ(args.Color, 0x00336699);
    EXPECT_EQ(dialog.APIReturn(), 1);

    CancelNextDialog();
    EXPECT_FALSE(dialog.VBChooseColor(args));
    EXPECT_EQ(args.Color, -1);
    EXPECT_EQ(dialog.APIReturn(), 0);
}

TEST(RealFontDialog, ConfirmedWritesTheFontBackAndCancelledLeavesIt) {
    cCommonDialog dialog;
    dialogs::StdFont font;
    font.SetName("Tahoma");
    font.SetSize(platform::Currency::FromValue(12));
    font.SetItalic(true);
    cCommonDialog::ChooseFontArgs args{.CurFont = font};
    ConfirmNextDialog();
    ASSERT_TRUE(dialog.VBChooseFont(args));
    EXPECT_TRUE(DialogWasAnswered());
    EXPECT_EQ(font.Name(), "Tahoma");
    EXPECT_EQ(font.Size(), platform::Currency::FromValue(12));
    EXPECT_TRUE(font.Italic());
    EXPECT_FALSE(font.Bold());
    EXPECT_EQ(args.flags & 0x41, 0x41);

    font.SetName("Courier New");
    cCommonDialog::ChooseFontArgs again{.CurFont = font};
    CancelNextDialog();
    EXPECT_FALSE(dialog.VBChooseFont(again));
    EXPECT_EQ(font.Name(), "Courier New");
}

// Prints what a dialog call did, so that a run shows what the system did.
DWORD Report(const char* what, const cCommonDialog& dialog) {
    const DWORD error = CommDlgExtendedError();
    for (const std::string& caption : AnsweredDialogCaptions()) {
        std::printf("%s: answered \"%s\"\n", what, caption.c_str());
    }
    std::printf("%s: APIReturn %d, ExtendedError %d, CommDlgExtendedError 0x%lx\n", what,
                dialog.APIReturn(), dialog.ExtendedError(), error);
    return error;
}

// Without a printer the platform's dialogs cannot confirm anything.
TEST(RealPrintDialogs, WithoutAPrinterBothAnswerFalse) {
    if (dialogs::CurrentPrinterDC() != 0) {
        GTEST_SKIP() << "this system has a printer";
    }
    cCommonDialog dialog;
    cCommonDialog::PrintDlgArgs print{.FromPage = 2, .ToPage = 3};
    AnswerNextDialogs(2, true);
    EXPECT_FALSE(dialog.VBPrintDlg(print));
    StopAnsweringDialogs();
    Report("print dialog", dialog);
    EXPECT_EQ(dialog.APIReturn(), 0);
    EXPECT_EQ(dialog.ExtendedError(), 0);
    EXPECT_EQ(print.FromPage, 2);
    EXPECT_EQ(print.hdc, 0);

    cCommonDialog::PageSetupArgs setup{.LeftMargin = 1};
    AnswerNextDialogs(2, true);
    EXPECT_FALSE(dialog.VBPageSetupDlg(setup));
    StopAnsweringDialogs();
    const DWORD setupError = Report("page setup", dialog);
    EXPECT_EQ(dialog.APIReturn(), 0);
    EXPECT_EQ(setupError, 0x1008u);  // PDERR_NODEFAULTPRN
    EXPECT_EQ(setup.LeftMargin, 1);
}

// With a printer (the test command's own CUPS server with a PDF printer).
TEST(RealPrintDialogs, WithAPrinterTheChoiceComesBack) {
    if (dialogs::CurrentPrinterDC() == 0) {
        GTEST_SKIP() << "this system has no printer";
    }
    cCommonDialog dialog;
    dialogs::Printer printer;
    cCommonDialog::PrintDlgArgs print{.Printer = &printer};
    AnswerNextDialogs(1, true);
    EXPECT_TRUE(dialog.VBPrintDlg(print));
    StopAnsweringDialogs();
    Report("print dialog", dialog);
    EXPECT_EQ(dialog.APIReturn(), 1);
    EXPECT_NE(print.hdc, 0);
    EXPECT_EQ(print.PrintRange, 0);
    EXPECT_GE(print.Copies, 1);
    EXPECT_EQ(printer.Copies(), print.Copies);
    std::printf(
        "print dialog: hdc %p, copies %d, collate %d, orientation %d, paper %d, quality %d\n",
        reinterpret_cast<void*>(print.hdc), print.Copies, print.Collate, printer.Orientation(),
        printer.PaperSize(), printer.PrintQuality());
    DeleteDC(reinterpret_cast<HDC>(print.hdc));  // the caller's to delete

    cCommonDialog::PageSetupArgs setup{.LeftMargin = 1, .TopMargin = 1, .Printer = &printer};
    AnswerNextDialogs(1, true);
    EXPECT_TRUE(dialog.VBPageSetupDlg(setup));
    StopAnsweringDialogs();
    Report("page setup", dialog);
    EXPECT_EQ(setup.LeftMargin, 1);
    EXPECT_EQ(setup.TopMargin, 1);
    EXPECT_EQ(setup.PaperSize, printer.PaperSize());
    std::printf("page setup: paper %d, orientation %d, quality %d\n", setup.PaperSize,
                setup.Orientation, setup.PrintQuality);
}

}  // namespace
