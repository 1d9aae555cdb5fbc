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

struct RecordedFileDialog {
    bool save = false;
    OPENFILENAMEA record{};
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
    static inline std::function<void(OPENFILENAMEA&)> respond;
    static inline DWORD extendedError = 0;
    static inline int extendedErrorCalls = 0;
    static inline std::vector<RecordedFileDialog> calls;

    // The other dialogs: the record as handed over, and what it pointed to.
    struct ColourCall {
        CHOOSECOLORA record;
        std::vector<COLORREF> customColors;
    };
    struct FontCall {
        CHOOSEFONTA record;
        LOGFONTA logFont;
        char faceNameByte33;
    };
    static inline std::function<void(CHOOSECOLORA&)> respondColour;
    static inline std::function<void(CHOOSEFONTA&)> respondFont;
    static inline std::function<void(PRINTDLGA&)> respondPrint;
    static inline std::function<void(PAGESETUPDLGA&)> respondPageSetup;
    static inline std::vector<ColourCall> colourCalls;
    static inline std::vector<FontCall> fontCalls;
    static inline std::vector<PRINTDLGA> printCalls;
    static inline std::vector<PAGESETUPDLGA> pageSetupCalls;

    // A device-mode block as a print dialog returns it.
    static HGLOBAL DeviceMode(short copies, short orientation, short paperSize, short quality,
                              short collate);

    // Writes `text` into a buffer of the record as the library would.
    static void Fill(char* buffer, const std::string& text);

private:
    dialogs::CommonDialogApi previous_;
};

}  // namespace testing_support
