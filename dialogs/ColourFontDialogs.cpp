// The colour and font dialogs of cCommonDialog.

#include <cmath>
#include <cstddef>
#include <cstring>
#include <cwchar>
#include <string_view>

#include "dialogs/CommonDialogApi.h"
#include "dialogs/cCommonDialog.h"
#include "dialogs/Devices.h"
#include "platform/win32/TextConversion.h"

namespace {

using dialogs::CommonDialogs;

// The records' sizes as the library checks them: 36 and 60 bytes on 32-bit
// Windows, larger with 64-bit pointers.
constexpr DWORD kChooseColorSize = sizeof(CHOOSECOLORW);
constexpr DWORD kChooseFontSize = sizeof(CHOOSEFONTW);
#ifndef _WIN64
static_assert(kChooseColorSize == 36 && kChooseFontSize == 60);
#endif
constexpr std::int32_t kNoColour = -1;
constexpr BYTE kTrueByte = 255;
// Caller bits that would make the library call into code the wrapper does
// not supply, or expect an Apply handler.
constexpr DWORD kRefusedFontFlags = CF_ENABLEHOOK | CF_ENABLETEMPLATE | CF_APPLY;

// The font record with a face-name field one character longer than the
// platform's 32; the platform reads the first 32.
struct LogFontWithLongFace {
    LOGFONTW font;
    wchar_t faceNameChar33;
};
static_assert(offsetof(LogFontWithLongFace, faceNameChar33) == sizeof(LOGFONTW));

HWND OwnerWindow(std::intptr_t owner) {
    return owner == cCommonDialog::kNoOwner ? nullptr : reinterpret_cast<HWND>(owner);
}

// Rounds to the nearest integer, halves to even.
LONG RoundHalfEven(double value) {
    return static_cast<LONG>(std::lrint(value));
}

bool IsLowSurrogate(wchar_t unit) {
    return unit >= 0xDC00 && unit < 0xE000;
}

// Places `name` in the face-name field. The platform reads the field as a
// NUL-terminated text of at most 32 characters, so a longer name is cut
// (never inside a character of two units) to leave its NUL inside them;
// real face names are far shorter.
void PutFaceName(LogFontWithLongFace& record, const std::string& name) {
    const std::wstring wide = platform::ToUtf16(name);
    std::size_t length = std::min<std::size_t>(wide.size(), LF_FACESIZE - 1);
    if (length > 0 && length < wide.size() && IsLowSurrogate(wide[length])) {
        --length;
    }
    std::wmemcpy(record.font.lfFaceName, wide.data(), length);
}

// The face name up to its NUL, as text.
std::string TakeFaceName(const LogFontWithLongFace& record) {
    const wchar_t* face = record.font.lfFaceName;
    return platform::FromUtf16(std::wstring_view(face, wcsnlen(face, LF_FACESIZE + 1)));
}

}  // namespace

void cCommonDialog::InitCustomColors() {
    for (int i = 0; i < static_cast<int>(customColors.size()); ++i) {
        customColors[static_cast<std::size_t>(i)] = GetSysColor(i);
    }
    customColorsFilled = true;
}

std::int32_t cCommonDialog::CustomColor(std::int16_t i) {
    if (!customColorsFilled) {
        InitCustomColors();
    }
    if (i < 0 || i >= static_cast<std::int16_t>(customColors.size())) {
        return kNoColour;
    }
    return static_cast<std::int32_t>(customColors[static_cast<std::size_t>(i)]);
}

void cCommonDialog::CustomColor(std::int16_t i, std::int32_t iValue) {
    if (!customColorsFilled) {
        InitCustomColors();
    }
    if (i >= 0 && i < static_cast<std::int16_t>(customColors.size())) {
        customColors[static_cast<std::size_t>(i)] = static_cast<COLORREF>(iValue);
    }
}

bool cCommonDialog::VBChooseColor(ChooseColorArgs& args) {
    // Reset like every other dialog, so an old error never outlives this one.
    apiReturn = 0;
    extendedError = 0;
    CHOOSECOLORW record{};
    record.lStructSize = kChooseColorSize;
    record.hwndOwner = OwnerWindow(args.Owner);
    record.rgbResult = static_cast<COLORREF>(args.Color);
    record.Flags = (args.AnyColor ? CC_ANYCOLOR : CC_SOLIDCOLOR) | CC_RGBINIT |
                   (args.FullOpen ? CC_FULLOPEN : 0) |
                   (args.DisableFullOpen ? CC_PREVENTFULLOPEN : 0);
    if (!customColorsFilled) {
        InitCustomColors();
    }
    // The dialog works on the table itself: colours the user defines stay.
    record.lpCustColors = customColors.data();

    const auto& api = CommonDialogs();
    apiReturn = api.ChooseColorW(&record);
    if (apiReturn == 1) {
        args.Color = static_cast<std::int32_t>(record.rgbResult);
        return true;
    }
    if (apiReturn != 0) {
        extendedError = static_cast<std::int32_t>(api.CommDlgExtendedError());
    }
    args.Color = kNoColour;
    return false;
}

bool cCommonDialog::VBChooseFont(ChooseFontArgs& args) {
    apiReturn = 0;
    extendedError = 0;
    // The caller's PrinterDC and flags take these values whatever the outcome.
    if (args.PrinterDC == kNoOwner) {
        args.PrinterDC = 0;
        if (args.flags & CF_PRINTERFONTS) {
            args.PrinterDC = dialogs::CurrentPrinterDC();
        }
    } else {
        args.flags |= CF_PRINTERFONTS;
    }
    if (!(args.flags & CF_PRINTERFONTS)) {
        args.flags |= CF_SCREENFONTS;
    }
    args.flags |= args.Color != 0 ? CF_EFFECTS : 0;
    args.flags |= (args.MinSize != 0 || args.MaxSize != 0) ? CF_LIMITSIZE : 0;
    args.flags = static_cast<std::int32_t>((static_cast<DWORD>(args.flags) & ~kRefusedFontFlags) |
                                           CF_INITTOLOGFONTSTRUCT);

    dialogs::FontObject& font = args.CurFont;
    LogFontWithLongFace logFont{};
    logFont.font.lfHeight =
        -RoundHalfEven(font.Size().Value() * 20 / dialogs::ScreenTwipsPerPixelY());
    logFont.font.lfWeight = font.Weight();
    logFont.font.lfItalic = font.Italic() ? kTrueByte : 0;
    logFont.font.lfUnderline = font.Underline() ? kTrueByte : 0;
    logFont.font.lfStrikeOut = font.Strikethrough() ? kTrueByte : 0;
    PutFaceName(logFont, font.Name());

    CHOOSEFONTW record{};
    record.lStructSize = kChooseFontSize;
    record.hwndOwner = OwnerWindow(args.Owner);
    record.hDC = reinterpret_cast<HDC>(args.PrinterDC);
    record.lpLogFont = &logFont.font;
    record.iPointSize = RoundHalfEven(font.Size().Value() * 10);
    record.Flags = static_cast<DWORD>(args.flags);
    record.rgbColors = static_cast<COLORREF>(args.Color);
    record.nSizeMin = args.MinSize;
    record.nSizeMax = args.MaxSize;

    const auto& api = CommonDialogs();
    apiReturn = api.ChooseFontW(&record);
    if (apiReturn != 1) {
        if (apiReturn != 0) {
            extendedError = static_cast<std::int32_t>(api.CommDlgExtendedError());
        }
        return false;
    }
    args.flags = static_cast<std::int32_t>(record.Flags);
    args.Color = static_cast<std::int32_t>(record.rgbColors);
    font.SetBold((record.nFontType & BOLD_FONTTYPE) != 0);
    font.SetItalic(logFont.font.lfItalic != 0);
    font.SetStrikethrough(logFont.font.lfStrikeOut != 0);
    font.SetUnderline(logFont.font.lfUnderline != 0);
    font.SetWeight(static_cast<std::int16_t>(logFont.font.lfWeight));
    font.SetSize(platform::Currency::FromValue(record.iPointSize / 10.0));
    // The name ends at its NUL: the padding of the field is not part of it.
    font.SetName(TakeFaceName(logFont));
    return true;
}
