#pragma once
// The common-dialog library's entry points as the dialog wrapper calls
// them. They default to the real library; a test replaces them to see the
// exact record handed over and to script the platform's answer.

#include <windows.h>

#include <commdlg.h>

namespace dialogs {

struct CommonDialogApi {
    BOOL(WINAPI* GetOpenFileNameA)(LPOPENFILENAMEA record);
    BOOL(WINAPI* GetSaveFileNameA)(LPOPENFILENAMEA record);
    short(WINAPI* GetFileTitleA)(LPCSTR path, LPSTR buffer, WORD size);
    DWORD(WINAPI* CommDlgExtendedError)();
    BOOL(WINAPI* ChooseColorA)(LPCHOOSECOLORA record);
    BOOL(WINAPI* ChooseFontA)(LPCHOOSEFONTA record);
    BOOL(WINAPI* PrintDlgA)(LPPRINTDLGA record);
    BOOL(WINAPI* PageSetupDlgA)(LPPAGESETUPDLGA record);
};

// The library's own functions.
CommonDialogApi SystemCommonDialogs();

// The functions the wrapper calls now.
CommonDialogApi& CommonDialogs();

}  // namespace dialogs
