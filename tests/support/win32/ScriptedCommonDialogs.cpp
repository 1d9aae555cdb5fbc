#include "tests/support/win32/ScriptedCommonDialogs.h"

#include <cstring>
#include <cwchar>

#include "platform/win32/TextConversion.h"

namespace testing_support {
namespace {

std::string CopyFilterList(const wchar_t* list) {
    if (list == nullptr) {
        return {};
    }
    std::size_t length = 0;
    while (list[length] != L'\0' || list[length + 1] != L'\0') {
        ++length;
    }
    return platform::FromUtf16(std::wstring_view(list, length + 2));
}

std::optional<std::string> CopyText(const wchar_t* text) {
    return text ? std::optional<std::string>(platform::FromUtf16(text)) : std::nullopt;
}

std::string CopyBuffer(const wchar_t* buffer, DWORD characters) {
    return platform::FromUtf16(std::wstring_view(buffer, characters));
}

BOOL Record(LPOPENFILENAMEW record, bool save) {
    RecordedFileDialog call;
    call.save = save;
    call.record = *record;
    call.filterList = CopyFilterList(record->lpstrFilter);
    call.fileBuffer = CopyBuffer(record->lpstrFile, record->nMaxFile);
    call.titleBuffer = CopyBuffer(record->lpstrFileTitle, record->nMaxFileTitle);
    call.initialDir = CopyText(record->lpstrInitialDir);
    call.title = CopyText(record->lpstrTitle);
    call.defaultExt = CopyText(record->lpstrDefExt);
    ScriptedCommonDialogs::calls.push_back(call);
    if (ScriptedCommonDialogs::respond) {
        ScriptedCommonDialogs::respond(*record);
    }
    return ScriptedCommonDialogs::answer;
}

BOOL WINAPI ScriptedOpen(LPOPENFILENAMEW record) {
    return Record(record, false);
}
BOOL WINAPI ScriptedSave(LPOPENFILENAMEW record) {
    return Record(record, true);
}
DWORD WINAPI ScriptedExtendedError() {
    ++ScriptedCommonDialogs::extendedErrorCalls;
    return ScriptedCommonDialogs::extendedError;
}

using Scripted = ScriptedCommonDialogs;

BOOL WINAPI ScriptedColour(LPCHOOSECOLORW record) {
    Scripted::colourCalls.push_back(
        {*record, std::vector<COLORREF>(record->lpCustColors, record->lpCustColors + 16)});
    if (Scripted::respondColour) {
        Scripted::respondColour(*record);
    }
    return Scripted::answer;
}

BOOL WINAPI ScriptedFont(LPCHOOSEFONTW record) {
    const wchar_t char33 = *reinterpret_cast<const wchar_t*>(
        reinterpret_cast<const char*>(record->lpLogFont) + sizeof(LOGFONTW));
    Scripted::fontCalls.push_back({*record, *record->lpLogFont, char33});
    if (Scripted::respondFont) {
        Scripted::respondFont(*record);
    }
    return Scripted::answer;
}

BOOL WINAPI ScriptedPrint(LPPRINTDLGW record) {
    Scripted::printCalls.push_back(*record);
    if (Scripted::respondPrint) {
        Scripted::respondPrint(*record);
    }
    return Scripted::answer;
}

BOOL WINAPI ScriptedPageSetup(LPPAGESETUPDLGW record) {
    Scripted::pageSetupCalls.push_back(*record);
    if (Scripted::respondPageSetup) {
        Scripted::respondPageSetup(*record);
    }
    return Scripted::answer;
}

}  // namespace

HGLOBAL ScriptedCommonDialogs::DeviceMode(short copies, short orientation, short paperSize,
                                          short quality, short collate) {
    const HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, sizeof(DEVMODEW));
    auto* mode = static_cast<DEVMODEW*>(GlobalLock(block));
    mode->dmSize = sizeof(DEVMODEW);
    mode->dmCopies = copies;
    mode->dmOrientation = orientation;
    mode->dmPaperSize = paperSize;
    mode->dmPrintQuality = quality;
    mode->dmCollate = collate;
    GlobalUnlock(block);
    return block;
}

ScriptedCommonDialogs::ScriptedCommonDialogs() : previous_(dialogs::CommonDialogs()) {
    answer = 1;
    respond = nullptr;
    extendedError = 0;
    extendedErrorCalls = 0;
    calls.clear();
    respondColour = nullptr;
    respondFont = nullptr;
    respondPrint = nullptr;
    respondPageSetup = nullptr;
    colourCalls.clear();
    fontCalls.clear();
    printCalls.clear();
    pageSetupCalls.clear();
    dialogs::CommonDialogs().ChooseColorW = &ScriptedColour;
    dialogs::CommonDialogs().ChooseFontW = &ScriptedFont;
    dialogs::CommonDialogs().PrintDlgW = &ScriptedPrint;
    dialogs::CommonDialogs().PageSetupDlgW = &ScriptedPageSetup;
    dialogs::CommonDialogs().GetOpenFileNameW = &ScriptedOpen;
    dialogs::CommonDialogs().GetSaveFileNameW = &ScriptedSave;
    dialogs::CommonDialogs().CommDlgExtendedError = &ScriptedExtendedError;
}

ScriptedCommonDialogs::~ScriptedCommonDialogs() {
    dialogs::CommonDialogs() = previous_;
}

void ScriptedCommonDialogs::Fill(wchar_t* buffer, const std::string& text) {
    const std::wstring wide = platform::ToUtf16(text);
    std::wmemcpy(buffer, wide.c_str(), wide.size() + 1);
}

}  // namespace testing_support
