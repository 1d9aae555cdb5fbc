#pragma once
// Stands in for the common-dialog library: records the record each call
// hands over (with copies of the texts it points to) and answers as the
// test scripts it. Restores the real library when it goes out of scope.

#include <windows.h>

#include <commdlg.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "dialogs/CommonDialogApi.h"

namespace testing_support {

// The texts as UTF-8, each character of the buffers one UTF-8 character.
struct RecordedFileDialog {
    bool save = false;
    OPENFILENAMEW record{};
    std::string filterList;  // through its closing double NUL
    std::string fileBuffer;  // nMaxFile characters
    std::string titleBuffer;
    std::optional<std::string> initialDir;  // none when the pointer was null
    std::optional<std::string> title;
    std::optional<std::string> defaultExt;
};

class ScriptedCommonDialogs {
public:
    ScriptedCommonDialogs();
    ~ScriptedCommonDialogs();
    ScriptedCommonDialogs(const ScriptedCommonDialogs&) = delete;
    ScriptedCommonDialogs& operator=(const ScriptedCommonDialogs&) = delete;

    // What the next dialog call answers, after `respond` has edited the record.
    static inline BOOL answer = 1;
    static inline std::function<void(OPENFILENAMEW&)> respond;
    static inline DWORD extendedError = 0;
    static inline int extendedErrorCalls = 0;
    static inline std::vector<RecordedFileDialog> calls;

    // The other dialogs: the record as handed over, and what it pointed to.
    struct ColourCall {
        CHOOSECOLORW record;
        std::vector<COLORREF> customColors;
    };
    struct FontCall {
        CHOOSEFONTW record;
        LOGFONTW logFont;
        wchar_t faceNameChar33;
    };
    static inline std::function<void(CHOOSECOLORW&)> respondColour;
    static inline std::function<void(CHOOSEFONTW&)> respondFont;
    static inline std::function<void(PRINTDLGW&)> respondPrint;
    static inline std::function<void(PAGESETUPDLGW&)> respondPageSetup;
    static inline std::vector<ColourCall> colourCalls;
    static inline std::vector<FontCall> fontCalls;
    static inline std::vector<PRINTDLGW> printCalls;
    static inline std::vector<PAGESETUPDLGW> pageSetupCalls;

    // A device-mode block as a print dialog returns it.
    static HGLOBAL DeviceMode(short copies, short orientation, short paperSize, short quality,
                              short collate);

    // Writes `text` (UTF-8) into a buffer of the record as the library would.
    static void Fill(wchar_t* buffer, const std::string& text);

private:
    dialogs::CommonDialogApi previous_;
};

}  // namespace testing_support
