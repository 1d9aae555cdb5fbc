#pragma once
// Plain in/out arguments in front of the Windows common dialogs. Each
// dialog operation reads its arguments, shows the dialog modally and, when
// the user confirms, writes the results back into the same arguments; it
// answers true when the user confirmed. Cancel and failure answer false and
// are never raised: the platform's return value stays in APIReturn and, for
// a value other than 0 and 1, its extended error code in ExtendedError.
//
// Texts are UTF-8; the dialogs are the wide entry points, so texts are
// converted to UTF-16 and back, and every name round-trips whatever the
// system's ANSI code page.

#include <windows.h>

#include <array>
#include <cstdint>
#include <string>

#include "dialogs/FontObject.h"
#include "dialogs/PrinterObject.h"

class cCommonDialog {
public:
    // The filter the file dialogs offer when the caller names none.
    static constexpr const char* kAllFilesFilter = "All (*.*)| *.*";
    static constexpr std::intptr_t kNoOwner = -1;

    // Arguments shared by the open and save dialogs, with their defaults.
    struct FileDialogArgs {
        std::string Filename;                  // in: proposed name; out: the chosen path
        std::string FileTitle;                 // in: initial title buffer; out: name without folder
        std::string Filter = kAllFilesFilter;  // entries separated by "|" or ":"
        std::int32_t FilterIndex = 1;          // counted from 1
        std::string InitDir;
        std::string DlgTitle;
        std::string DefaultExt;
        std::intptr_t Owner = kNoOwner;  // owner window handle; -1: none
        std::int32_t flags = 0;          // further OFN_ bits in; the dialog's flags out
    };
    struct OpenFileArgs : FileDialogArgs {
        bool FileMustExist = true;
        bool MultiSelect = false;
        bool ReadOnly = false;  // set true when the user ticked the box; never cleared
        bool HideReadOnly = false;
    };
    struct SaveFileArgs : FileDialogArgs {
        bool OverWritePrompt = true;
    };

    struct ChooseColorArgs {
        std::int32_t Color = 0;  // in: selected at start; out: the choice, or -1
        bool AnyColor = true;
        bool FullOpen = false;
        bool DisableFullOpen = false;
        std::intptr_t Owner = kNoOwner;
        std::int32_t flags = 0;  // accepted; has no effect
    };
    struct ChooseFontArgs {
        dialogs::FontObject& CurFont;        // the font shown; receives the choice
        std::intptr_t PrinterDC = kNoOwner;  // -1: decided from flags; written back
        std::intptr_t Owner = kNoOwner;
        std::int32_t Color = 0;  // text colour; nonzero adds the effects
        std::int32_t MinSize = 0;
        std::int32_t MaxSize = 0;
        std::int32_t flags = 0;  // CF_ bits in; written back
    };
    // The device context returned in `hdc` belongs to the caller, who
    // deletes it (DeleteDC) when done; the class frees the dialog's
    // device-mode and device-names blocks itself.
    struct PrintDlgArgs {
        std::intptr_t hdc = 0;        // out: the chosen printer's device context
        std::int32_t PrintRange = 0;  // 1 pages, 2 selection, else all
        bool DisablePageNumbers = false;
        std::int32_t FromPage = 1;
        std::int32_t ToPage = -1;
        bool DisableSelection = false;
        std::int16_t Copies = 0;  // out
        bool ShowPrintToFile = false;
        bool DisablePrintToFile = true;
        bool PrintToFile = false;
        bool Collate = false;
        bool PreventWarning = false;
        std::intptr_t Owner = 0;  // handed over unchanged
        dialogs::PrinterObject* Printer = nullptr;
        std::int32_t flags = 0;  // accepted; has no effect
    };
    struct PageSetupArgs {
        std::intptr_t Owner = 0;  // handed over unchanged
        bool DisableMargins = false;
        bool DisableOrientation = false;
        bool DisablePaper = false;
        bool DisablePrinter = false;
        std::int32_t LeftMargin = 0;  // margins in Units
        std::int32_t MinLeftMargin = 0;
        std::int32_t RightMargin = 0;
        std::int32_t MinRightMargin = 0;
        std::int32_t TopMargin = 0;
        std::int32_t MinTopMargin = 0;
        std::int32_t BottomMargin = 0;
        std::int32_t MinBottomMargin = 0;
        std::int32_t PaperSize = 1;      // out
        std::int32_t Orientation = 1;    // out
        std::int32_t PrintQuality = -1;  // out
        std::int32_t Units = 0;          // 0 inches, other millimetres
        dialogs::PrinterObject* Printer = nullptr;
        std::int32_t flags = 0;  // accepted; has no effect
    };

    std::int32_t APIReturn() const { return apiReturn; }
    std::int32_t ExtendedError() const { return extendedError; }

    // A Filename or FileTitle of more than 260 characters raises InvalidArgument (5)
    // before any dialog is shown.
    bool VBGetOpenFileName(OpenFileArgs& args);
    bool VBGetSaveFileName(SaveFileArgs& args);
    // The platform's display title for a path, or empty text.
    std::string VBGetFileTitle(const std::string& sFile);

    bool VBChooseColor(ChooseColorArgs& args);
    // Entry `i` (0 to 15) of the custom colours the colour dialog shows and
    // updates; -1 for an index outside. Writing outside is ignored. The
    // table starts as the system colours 0 to 15.
    std::int32_t CustomColor(std::int16_t i);
    void CustomColor(std::int16_t i, std::int32_t iValue);
    bool VBChooseFont(ChooseFontArgs& args);

    bool VBPrintDlg(PrintDlgArgs& args);
    bool VBPageSetupDlg(PageSetupArgs& args);

private:
    bool ShowFileDialog(FileDialogArgs& args, std::uint32_t ownFlags, bool save);
    void InitCustomColors();

    std::int32_t apiReturn = 0;
    std::int32_t extendedError = 0;
    std::array<COLORREF, 16> customColors{};
    bool customColorsFilled = false;
    DEVMODEW printerSettings{};  // the last confirmed print dialog's settings
};
