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

    // Writes `text` into a buffer of the record as the library would.
    static void Fill(char* buffer, const std::string& text);

private:
    dialogs::CommonDialogApi previous_;
};

}  // namespace testing_support
