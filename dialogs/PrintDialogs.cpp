// The print and page-setup dialogs of cCommonDialog.

#include <cmath>
#include <cstddef>
#include <cstring>
#include <limits>

#include "dialogs/CommonDialogApi.h"
#include "dialogs/cCommonDialog.h"
#include "platform/RuntimeError.h"

namespace {

using dialogs::CommonDialogs;

// The records' sizes as the library checks them: 66 and 84 bytes in the
// packed 32-bit layout, larger with 64-bit pointers.
constexpr DWORD kPrintDlgSize = sizeof(PRINTDLGW);
constexpr DWORD kPageSetupDlgSize = sizeof(PAGESETUPDLGW);
#ifndef _WIN64
static_assert(kPrintDlgSize == 66 && kPageSetupDlgSize == 84);
#endif
// The part of the device mode the class reads: the original record, up to
// and including the display frequency's first half (122 bytes in the ANSI
// form, whose two names take half the room).
constexpr std::size_t kDeviceModeBytes = offsetof(DEVMODEW, dmDisplayFrequency) + 2;
static_assert(kDeviceModeBytes == 122 + CCHDEVICENAME + CCHFORMNAME);
// Hook and template bits of the print and setup dialogs.
constexpr DWORD kHookAndTemplateBits = 0xF000;
constexpr std::int32_t kRangePages = 1;
constexpr std::int32_t kRangeSelection = 2;

void FreeBlocks(HGLOBAL devMode, HGLOBAL devNames) {
    if (devMode != nullptr) {
        GlobalFree(devMode);
    }
    if (devNames != nullptr) {
        GlobalFree(devNames);
    }
}

// Copies the first 122 bytes of the dialog's device mode (fewer when the
// block is smaller) into `settings`, then frees the blocks the dialog
// allocated: the class keeps only its copy.
void TakeDeviceMode(HGLOBAL devMode, HGLOBAL devNames, DEVMODEW& settings) {
    settings = DEVMODEW{};
    if (devMode != nullptr) {
        if (const void* block = GlobalLock(devMode)) {
            std::memcpy(&settings, block, std::min<SIZE_T>(GlobalSize(devMode), kDeviceModeBytes));
            GlobalUnlock(devMode);
        }
    }
    FreeBlocks(devMode, devNames);
}

// Hands the device mode's settings to the caller's printer, in order.
void UpdatePrinter(dialogs::PrinterObject* printer, const DEVMODEW& mode) {
    if (printer == nullptr) {
        return;
    }
    const struct {
        const char* name;
        std::int16_t value;
    } settings[] = {
        {"Copies", mode.dmCopies},
        {"Orientation", mode.dmOrientation},
        {"PaperSize", mode.dmPaperSize},
        {"PrintQuality", mode.dmPrintQuality},
    };
    for (const auto& setting : settings) {
        try {
            printer->SetProperty(setting.name, setting.value);
        } catch (const platform::RuntimeError&) {
            // A setting this printer refuses is skipped: the others are
            // still handed over, and the user's confirmation stands.
        }
    }
}

// A margin in the record's units; a product outside 32 bits is the
// runtime's overflow, not a silently wrapped margin.
LONG ToRecordUnits(std::int32_t margin, std::int32_t factor) {
    const std::int64_t product = std::int64_t{margin} * factor;
    if (product < std::numeric_limits<LONG>::min() || product > std::numeric_limits<LONG>::max()) {
        platform::RaiseRuntimeError(platform::errors::Overflow);
    }
    return static_cast<LONG>(product);
}

std::int32_t FromRecordUnits(LONG value, std::int32_t factor) {
    return static_cast<std::int32_t>(std::lrint(static_cast<double>(value) / factor));
}

}  // namespace

bool cCommonDialog::VBPrintDlg(PrintDlgArgs& args) {
    apiReturn = 0;
    extendedError = 0;
    DWORD flagWord = PD_USEDEVMODECOPIESANDCOLLATE | PD_RETURNDC;
    flagWord |= args.DisablePageNumbers ? PD_NOPAGENUMS : 0;
    flagWord |= args.DisablePrintToFile ? PD_DISABLEPRINTTOFILE : 0;
    flagWord |= args.DisableSelection ? PD_NOSELECTION : 0;
    flagWord |= args.PrintToFile ? PD_PRINTTOFILE : 0;
    flagWord |= args.ShowPrintToFile ? 0 : PD_HIDEPRINTTOFILE;
    flagWord |= args.PreventWarning ? PD_NOWARNING : 0;
    flagWord |= args.Collate ? PD_COLLATE : 0;
    if (args.PrintRange == kRangePages) {
        flagWord |= PD_PAGENUMS;
    } else if (args.PrintRange == kRangeSelection) {
        flagWord |= PD_SELECTION;
    }
    flagWord &= ~kHookAndTemplateBits;

    PRINTDLGW record{};
    record.lStructSize = kPrintDlgSize;
    record.hwndOwner = reinterpret_cast<HWND>(args.Owner);
    record.Flags = flagWord;
    record.nFromPage = static_cast<WORD>(args.FromPage);
    record.nToPage = static_cast<WORD>(args.ToPage);
    record.nMinPage = 1;
    record.nMaxPage = 0xFFFF;

    const auto& api = CommonDialogs();
    apiReturn = static_cast<std::int16_t>(api.PrintDlgW(&record));
    if (apiReturn != 1) {
        FreeBlocks(record.hDevMode, record.hDevNames);
        if (apiReturn != 0) {
            extendedError = static_cast<std::int32_t>(api.CommDlgExtendedError());
        }
        return false;
    }
    args.hdc = reinterpret_cast<std::intptr_t>(record.hDC);
    args.PrintRange = (record.Flags & PD_PAGENUMS)    ? kRangePages
                      : (record.Flags & PD_SELECTION) ? kRangeSelection
                                                      : 0;
    args.FromPage = static_cast<std::int16_t>(record.nFromPage);
    args.ToPage = static_cast<std::int16_t>(record.nToPage);
    args.PrintToFile = (record.Flags & PD_PRINTTOFILE) != 0;
    TakeDeviceMode(record.hDevMode, record.hDevNames, printerSettings);
    args.Copies = printerSettings.dmCopies;
    args.Collate = printerSettings.dmCollate == DMCOLLATE_TRUE;
    UpdatePrinter(args.Printer, printerSettings);
    return true;
}

bool cCommonDialog::VBPageSetupDlg(PageSetupArgs& args) {
    apiReturn = 0;
    extendedError = 0;
    DWORD flagWord = PSD_MINMARGINS | PSD_MARGINS;
    flagWord |= args.DisableMargins ? PSD_DISABLEMARGINS : 0;
    flagWord |= args.DisableOrientation ? PSD_DISABLEORIENTATION : 0;
    flagWord |= args.DisablePaper ? PSD_DISABLEPAPER : 0;
    flagWord |= args.DisablePrinter ? PSD_DISABLEPRINTER : 0;
    const bool inches = args.Units == 0;
    flagWord |= inches ? PSD_INTHOUSANDTHSOFINCHES : PSD_INHUNDREDTHSOFMILLIMETERS;
    const std::int32_t factor = inches ? 1000 : 100;

    PAGESETUPDLGW record{};
    record.lStructSize = kPageSetupDlgSize;
    record.hwndOwner = reinterpret_cast<HWND>(args.Owner);
    record.Flags = flagWord;
    record.rtMargin = {
        ToRecordUnits(args.LeftMargin, factor), ToRecordUnits(args.TopMargin, factor),
        ToRecordUnits(args.RightMargin, factor), ToRecordUnits(args.BottomMargin, factor)};
    record.rtMinMargin = {
        ToRecordUnits(args.MinLeftMargin, factor), ToRecordUnits(args.MinTopMargin, factor),
        ToRecordUnits(args.MinRightMargin, factor), ToRecordUnits(args.MinBottomMargin, factor)};

    const auto& api = CommonDialogs();
    apiReturn = api.PageSetupDlgW(&record);
    if (apiReturn == 0) {
        FreeBlocks(record.hDevMode, record.hDevNames);
        return false;
    }
    if (apiReturn != 1) {
        extendedError = static_cast<std::int32_t>(api.CommDlgExtendedError());
    }
    args.TopMargin = FromRecordUnits(record.rtMargin.top, factor);
    args.LeftMargin = FromRecordUnits(record.rtMargin.left, factor);
    args.BottomMargin = FromRecordUnits(record.rtMargin.bottom, factor);
    args.RightMargin = FromRecordUnits(record.rtMargin.right, factor);
    args.MinTopMargin = FromRecordUnits(record.rtMinMargin.top, factor);
    args.MinLeftMargin = FromRecordUnits(record.rtMinMargin.left, factor);
    args.MinBottomMargin = FromRecordUnits(record.rtMinMargin.bottom, factor);
    args.MinRightMargin = FromRecordUnits(record.rtMinMargin.right, factor);
    DEVMODEW mode{};
    TakeDeviceMode(record.hDevMode, record.hDevNames, mode);
    args.PaperSize = mode.dmPaperSize;
    args.Orientation = mode.dmOrientation;
    args.PrintQuality = mode.dmPrintQuality;
    UpdatePrinter(args.Printer, mode);
    return true;
}
