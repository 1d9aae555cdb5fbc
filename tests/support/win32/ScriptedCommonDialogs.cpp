#include "tests/support/win32/ScriptedCommonDialogs.h"

#include <cstring>

namespace testing_support {
namespace {

std::string CopyFilterList(const char* list) {
    if (list == nullptr) {
        return {};
    }
    std::size_t length = 0;
    while (list[length] != '\0' || list[length + 1] != '\0') {
        ++length;
    }
    return std::string(list, length + 2);
}

std::optional<std::string> CopyText(const char* text) {
    return text ? std::optional<std::string>(text) : std::nullopt;
}

BOOL Record(LPOPENFILENAMEA record, bool save) {
    RecordedFileDialog call;
    call.save = save;
    call.record = *record;
    call.filterList = CopyFilterList(record->lpstrFilter);
    call.fileBuffer.assign(record->lpstrFile, record->nMaxFile);
    call.titleBuffer.assign(record->lpstrFileTitle, record->nMaxFileTitle);
    call.initialDir = CopyText(record->lpstrInitialDir);
    call.title = CopyText(record->lpstrTitle);
    call.defaultExt = CopyText(record->lpstrDefExt);
    ScriptedCommonDialogs::calls.push_back(call);
    if (ScriptedCommonDialogs::respond) {
        ScriptedCommonDialogs::respond(*record);
    }
    return ScriptedCommonDialogs::answer;
}

BOOL WINAPI ScriptedOpen(LPOPENFILENAMEA record) {
    return Record(record, false);
}
BOOL WINAPI ScriptedSave(LPOPENFILENAMEA record) {
    return Record(record, true);
}
DWORD WINAPI ScriptedExtendedError() {
    ++ScriptedCommonDialogs::extendedErrorCalls;
    return ScriptedCommonDialogs::extendedError;
}

using Scripted = ScriptedCommonDialogs;

BOOL WINAPI ScriptedColour(LPCHOOSECOLORA record) {
    Scripted::colourCalls.push_back(
        {*record, std::vector<COLORREF>(record->lpCustColors, record->lpCustColors + 16)});
    if (Scripted::respondColour) {
        Scripted::respondColour(*record);
    }
    return Scripted::answer;
}

BOOL WINAPI ScriptedFont(LPCHOOSEFONTA record) {
    const char byte33 = reinterpret_cast<const char*>(record->lpLogFont)[sizeof(LOGFONTA)];
    Scripted::fontCalls.push_back({*record, *record->lpLogFont, byte33});
    if (Scripted::respondFont) {
        Scripted::respondFont(*record);
    }
    return Scripted::answer;
}

BOOL WINAPI ScriptedPrint(LPPRINTDLGA record) {
    Scripted::printCalls.push_back(*record);
    if (Scripted::respondPrint) {
        Scripted::respondPrint(*record);
    }
    return Scripted::answer;
}

BOOL WINAPI ScriptedPageSetup(LPPAGESETUPDLGA record) {
    Scripted::pageSetupCalls.push_back(*record);
    if (Scripted::respondPageSetup) {
        Scripted::respondPageSetup(*record);
    }
    return Scripted::answer;
}

}  // namespace

HGLOBAL ScriptedCommonDialogs::DeviceMode(short copies, short orientation, short paperSize,
                                          short quality, short collate) {
    const HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, sizeof(DEVMODEA));
    auto* mode = static_cast<DEVMODEA*>(GlobalLock(block));
    mode->dmSize = sizeof(DEVMODEA);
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
    dialogs::CommonDialogs().ChooseColorA = &ScriptedColour;
    dialogs::CommonDialogs().ChooseFontA = &ScriptedFont;
    dialogs::CommonDialogs().PrintDlgA = &ScriptedPrint;
    dialogs::CommonDialogs().PageSetupDlgA = &ScriptedPageSetup;
    dialogs::CommonDialogs().GetOpenFileNameA = &ScriptedOpen;
    dialogs::CommonDialogs().GetSaveFileNameA = &ScriptedSave;
    dialogs::CommonDialogs().CommDlgExtendedError = &ScriptedExtendedError;
}

ScriptedCommonDialogs::~ScriptedCommonDialogs() {
    dialogs::CommonDialogs() = previous_;
}

void ScriptedCommonDialogs::Fill(char* buffer, const std::string& text) {
    std::memcpy(buffer, text.c_str(), text.size() + 1);
}

}  // namespace testing_support
