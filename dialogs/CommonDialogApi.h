#pragma once
// The common-dialog library's entry points as the dialog wrapper calls
// them. They default to the real library; a test replaces them to see the
// exact record handed over and to script the platform's answer.

#include <windows.h>

#include <commdlg.h>

namespace dialogs {

// The wide entry points: a name reaches the library, and comes back, as it
// is, whatever the ANSI code page.
struct CommonDialogApi {
    BOOL(WINAPI* GetOpenFileNameW)(LPOPENFILENAMEW record);
    BOOL(WINAPI* GetSaveFileNameW)(LPOPENFILENAMEW record);
    short(WINAPI* GetFileTitleW)(LPCWSTR path, LPWSTR buffer, WORD size);
    DWORD(WINAPI* CommDlgExtendedError)();
    BOOL(WINAPI* ChooseColorW)(LPCHOOSECOLORW record);
    BOOL(WINAPI* ChooseFontW)(LPCHOOSEFONTW record);
    BOOL(WINAPI* PrintDlgW)(LPPRINTDLGW record);
    BOOL(WINAPI* PageSetupDlgW)(LPPAGESETUPDLGW record);
};

// The library's own functions.
CommonDialogApi SystemCommonDialogs();

// The functions the wrapper calls now.
CommonDialogApi& CommonDialogs();

}  // namespace dialogs
