// The print and page-setup dialogs through the common-dialog seam.

#include <gtest/gtest.h>

#include "dialogs/cCommonDialog.h"
#include "platform/RuntimeError.h"
#include "tests/support/win32/ScriptedCommonDialogs.h"

namespace {

using testing_support::ScriptedCommonDialogs;

class PrintSeam : public ::testing::Test {
protected:
    ScriptedCommonDialogs scripted;
    cCommonDialog dialog;
};

// A printer that logs every setting and refuses the ones it is told to.
class RecordingPrinter : public dialogs::PrinterObject {
public:
    std::vector<std::pair<std::string, std::int16_t>> sets;
    std::string refuse;

    void SetProperty(std::string_view name, std::int16_t value) override {
        sets.emplace_back(name, value);
        if (name == refuse) {
            platform::RaiseRuntimeError(438);
        }
    }
};

TEST_F(PrintSeam, DefaultsHandOverTheFlagWordAndPageRange) {
    ScriptedCommonDialogs::answer = 0;
    cCommonDialog::PrintDlgArgs args;
    EXPECT_FALSE(dialog.VBPrintDlg(args));
    const PRINTDLGW& record = ScriptedCommonDialogs::printCalls.at(0);
    EXPECT_EQ(record.lStructSize, sizeof(void*) == 8 ? 120u : 66u);
    EXPECT_EQ(record.Flags, 0x1C0100u);
    EXPECT_EQ(record.nFromPage, 1);
    EXPECT_EQ(record.nToPage, 0xFFFF);
    EXPECT_EQ(record.nMinPage, 1);
    EXPECT_EQ(record.nMaxPage, 0xFFFF);
    EXPECT_EQ(record.hwndOwner, nullptr);
    EXPECT_EQ(record.hDevMode, nullptr);
    EXPECT_EQ(record.hDevNames, nullptr);
    EXPECT_EQ(args.hdc, 0);
    EXPECT_EQ(dialog.APIReturn(), 0);
}

TEST_F(PrintSeam, PrintFlagWords) {
    using Args = cCommonDialog::PrintDlgArgs;
    const struct {
        const char* what;
        Args args;
        DWORD flags;
    } cases[] = {
        {"page range", {.PrintRange = 1}, 0x1C0102},
        {"selection", {.PrintRange = 2}, 0x1C0101},
        {"other range", {.PrintRange = 3}, 0x1C0100},
        {"show print to file", {.ShowPrintToFile = true}, 0x0C0100},
        {"print to file allowed", {.DisablePrintToFile = false}, 0x140100},
        {"no page numbers", {.DisablePageNumbers = true}, 0x1C0108},
        {"no selection", {.DisableSelection = true}, 0x1C0104},
        {"print to file ticked", {.PrintToFile = true}, 0x1C0120},
        {"collate", {.Collate = true}, 0x1C0110},
        {"no warning", {.PreventWarning = true}, 0x1C0180},
        {"caller flags ignored", {.flags = 0xF000}, 0x1C0100},
    };
    ScriptedCommonDialogs::answer = 0;
    for (const auto& c : cases) {
        auto args = c.args;
        dialog.VBPrintDlg(args);
        EXPECT_EQ(ScriptedCommonDialogs::printCalls.back().Flags, c.flags) << c.what;
    }
}

TEST_F(PrintSeam, ConfirmedPagesAndSettingsComeBackAndReachThePrinterInOrder) {
    ScriptedCommonDialogs::respondPrint = [](PRINTDLGW& record) {
        record.Flags = (record.Flags & ~static_cast<DWORD>(PD_SELECTION)) | PD_PAGENUMS;
        record.nFromPage = 2;
        record.nToPage = 5;
        record.hDC = reinterpret_cast<HDC>(0x7777);
        record.hDevMode = ScriptedCommonDialogs::DeviceMode(3, 2, 9, -3, 1);
    };
    RecordingPrinter printer;
    printer.refuse = "Orientation";
    cCommonDialog::PrintDlgArgs args{
        .FromPage = 1, .ToPage = 10, .Owner = 0x99, .Printer = &printer};
    ASSERT_TRUE(dialog.VBPrintDlg(args));
    EXPECT_EQ(ScriptedCommonDialogs::printCalls.at(0).hwndOwner, reinterpret_cast<HWND>(0x99));
    EXPECT_EQ(args.hdc, 0x7777);
    EXPECT_EQ(args.PrintRange, 1);
    EXPECT_EQ(args.FromPage, 2);
    EXPECT_EQ(args.ToPage, 5);
    EXPECT_EQ(args.Copies, 3);
    EXPECT_TRUE(args.Collate);
    EXPECT_FALSE(args.PrintToFile);
    EXPECT_EQ(dialog.APIReturn(), 1);
    using Set = std::pair<std::string, std::int16_t>;
    EXPECT_EQ(printer.sets,
              (std::vector<Set>{
                  {"Copies", 3}, {"Orientation", 2}, {"PaperSize", 9}, {"PrintQuality", -3}}));
}

TEST_F(PrintSeam, AllPagesAndAnOpenEndComeBackAsZeroAndMinusOne) {
    ScriptedCommonDialogs::respondPrint = [](PRINTDLGW& record) {
        record.Flags &= ~static_cast<DWORD>(PD_PAGENUMS | PD_SELECTION);
        record.Flags |= PD_PRINTTOFILE;
        record.hDevMode = ScriptedCommonDialogs::DeviceMode(1, 1, 1, 600, 0);
    };
    cCommonDialog::PrintDlgArgs args{.PrintRange = 1, .Collate = true};
    ASSERT_TRUE(dialog.VBPrintDlg(args));
    EXPECT_EQ(args.PrintRange, 0);
    EXPECT_EQ(args.FromPage, 1);
    EXPECT_EQ(args.ToPage, -1);
    EXPECT_TRUE(args.PrintToFile);
    EXPECT_FALSE(args.Collate);

    dialogs::Printer runtimePrinter;
    args.Printer = &runtimePrinter;
    ASSERT_TRUE(dialog.VBPrintDlg(args));
    EXPECT_EQ(runtimePrinter.PrintQuality(), 600);
}

TEST_F(PrintSeam, CancelAndFailureWriteNothing) {
    cCommonDialog::PrintDlgArgs args{.PrintRange = 2, .FromPage = 4, .ToPage = 8, .Copies = 7};
    ScriptedCommonDialogs::answer = 0;
    EXPECT_FALSE(dialog.VBPrintDlg(args));
    EXPECT_EQ(args.PrintRange, 2);
    EXPECT_EQ(args.FromPage, 4);
    EXPECT_EQ(args.Copies, 7);
    EXPECT_EQ(ScriptedCommonDialogs::extendedErrorCalls, 0);

    ScriptedCommonDialogs::answer = 0x1234;  // only the low 16 bits count, sign-extended
    ScriptedCommonDialogs::extendedError = 0x1008;
    EXPECT_FALSE(dialog.VBPrintDlg(args));
    EXPECT_EQ(dialog.APIReturn(), 0x1234);
    EXPECT_EQ(dialog.ExtendedError(), 0x1008);
    EXPECT_EQ(args.ToPage, 8);
}

TEST_F(PrintSeam, PageSetupFlagWordsAndMarginUnits) {
    using Args = cCommonDialog::PageSetupArgs;
    const struct {
        const char* what;
        Args args;
        DWORD flags;
        RECT margin;
    } cases[] = {
        {"defaults", {}, 0x7, {0, 0, 0, 0}},
        {"millimetres", {.Units = 1}, 0xB, {0, 0, 0, 0}},
        {"inches",
         {.LeftMargin = 2, .RightMargin = 1, .TopMargin = 3, .BottomMargin = 4},
         0x7,
         {2000, 3000, 1000, 4000}},
        {"millimetres margin", {.LeftMargin = 25, .Units = 1}, 0xB, {2500, 0, 0, 0}},
        {"disabled parts",
         {.DisableMargins = true,
          .DisableOrientation = true,
          .DisablePaper = true,
          .DisablePrinter = true},
         0x337,
         {0, 0, 0, 0}},
    };
    ScriptedCommonDialogs::answer = 0;
    for (const auto& c : cases) {
        auto args = c.args;
        EXPECT_FALSE(dialog.VBPageSetupDlg(args));
        const PAGESETUPDLGW& record = ScriptedCommonDialogs::pageSetupCalls.back();
        EXPECT_EQ(record.lStructSize, sizeof(void*) == 8 ? 128u : 84u) << c.what;
        EXPECT_EQ(record.Flags, c.flags) << c.what;
        EXPECT_EQ(record.rtMargin.left, c.margin.left) << c.what;
        EXPECT_EQ(record.rtMargin.top, c.margin.top) << c.what;
        EXPECT_EQ(record.rtMargin.right, c.margin.right) << c.what;
        EXPECT_EQ(record.rtMargin.bottom, c.margin.bottom) << c.what;
    }
    cCommonDialog::PageSetupArgs minimum{.MinLeftMargin = 1, .MinBottomMargin = 2};
    dialog.VBPageSetupDlg(minimum);
    EXPECT_EQ(ScriptedCommonDialogs::pageSetupCalls.back().rtMinMargin.left, 1000);
    EXPECT_EQ(ScriptedCommonDialogs::pageSetupCalls.back().rtMinMargin.bottom, 2000);
}

TEST_F(PrintSeam, PageSetupMarginsComeBackRoundedHalfToEven) {
    ScriptedCommonDialogs::respondPageSetup = [](PAGESETUPDLGW& record) {
        record.rtMargin = {1499, 1500, 2500, 3501};
        record.rtMinMargin = {500, 1500, 0, 999};
        record.hDevMode = ScriptedCommonDialogs::DeviceMode(2, 2, 9, -4, 0);
    };
    RecordingPrinter printer;
    printer.refuse = "Copies";
    cCommonDialog::PageSetupArgs args{.Printer = &printer};
    ASSERT_TRUE(dialog.VBPageSetupDlg(args));
    EXPECT_EQ(args.LeftMargin, 1);
    EXPECT_EQ(args.TopMargin, 2);
    EXPECT_EQ(args.RightMargin, 2);
    EXPECT_EQ(args.BottomMargin, 4);
    EXPECT_EQ(args.MinLeftMargin, 0);
    EXPECT_EQ(args.MinTopMargin, 2);
    EXPECT_EQ(args.MinRightMargin, 0);
    EXPECT_EQ(args.MinBottomMargin, 1);
    EXPECT_EQ(args.PaperSize, 9);
    EXPECT_EQ(args.Orientation, 2);
    EXPECT_EQ(args.PrintQuality, -4);
    EXPECT_EQ(printer.sets.size(), 4u);
    EXPECT_EQ(dialog.APIReturn(), 1);
}

TEST_F(PrintSeam, PageSetupCancelWritesNothingAndOverflowIsRefused) {
    ScriptedCommonDialogs::answer = 0;
    cCommonDialog::PageSetupArgs args{.LeftMargin = 3, .PaperSize = 5};
    EXPECT_FALSE(dialog.VBPageSetupDlg(args));
    EXPECT_EQ(args.LeftMargin, 3);
    EXPECT_EQ(args.PaperSize, 5);

    cCommonDialog::PageSetupArgs huge{.LeftMargin = 3'000'000};
    try {
        dialog.VBPageSetupDlg(huge);
        ADD_FAILURE() << "no overflow";
    } catch (const platform::RuntimeError& error) {
        EXPECT_EQ(error.Number(), 6);
    }
}

}  // namespace
