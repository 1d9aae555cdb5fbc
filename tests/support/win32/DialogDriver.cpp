#include "tests/support/win32/DialogDriver.h"

#include <windows.h>

#include "platform/win32/TextConversion.h"

namespace testing_support {
namespace {

enum class Answer { Confirm, Cancel };

struct DriverState {
    Answer answer = Answer::Cancel;
    bool typeName = false;
    std::wstring fileName;
    int ticksLeft = 0;
    bool answered = false;
    UINT_PTR timer = 0;
};

DriverState& State() {
    static DriverState state;
    return state;
}

bool HasClass(HWND window, const wchar_t* className) {
    wchar_t name[64] = {};
    GetClassNameW(window, name, 64);
    return lstrcmpiW(name, className) == 0;
}

// Enumeration callbacks are __stdcall on i686: plain functions, not lambdas.
BOOL CALLBACK TakeVisibleDialog(HWND window, LPARAM result) {
    if (IsWindowVisible(window) && HasClass(window, L"#32770")) {
        *reinterpret_cast<HWND*>(result) = window;
        return FALSE;
    }
    return TRUE;
}

HWND FindDialogOfThisThread() {
    HWND found = nullptr;
    EnumThreadWindows(GetCurrentThreadId(), &TakeVisibleDialog, reinterpret_cast<LPARAM>(&found));
    return found;
}

struct ChildQuery {
    const wchar_t* className;
    int id;  // -1: any
    HWND found;
};

BOOL CALLBACK TakeMatchingChild(HWND child, LPARAM param) {
    auto* query = reinterpret_cast<ChildQuery*>(param);
    if (HasClass(child, query->className) && (query->id < 0 || GetDlgCtrlID(child) == query->id)) {
        query->found = child;
        return FALSE;
    }
    return TRUE;
}

HWND FindChild(HWND parent, const wchar_t* className, int id) {
    ChildQuery query{className, id, nullptr};
    EnumChildWindows(parent, &TakeMatchingChild, reinterpret_cast<LPARAM>(&query));
    return query.found;
}

// The file-name box: the Edit inside the combo box 0x47c of the explorer
// style dialog, or the plain edit 0x480 of the old style.
HWND FileNameBox(HWND dialog) {
    if (const HWND combo = GetDlgItem(dialog, 0x47c)) {
        if (const HWND edit = FindChild(combo, L"Edit", -1)) {
            return edit;
        }
    }
    return GetDlgItem(dialog, 0x480);
}

void Disarm() {
    KillTimer(nullptr, State().timer);
    State().timer = 0;
}

void CALLBACK OnTick(HWND, UINT, UINT_PTR, DWORD) {
    DriverState& state = State();
    const HWND dialog = FindDialogOfThisThread();
    if (dialog == nullptr) {
        if (--state.ticksLeft <= 0) {
            Disarm();
        }
        return;
    }
    Disarm();
    if (state.answer == Answer::Confirm && state.typeName) {
        SetWindowTextW(FileNameBox(dialog), state.fileName.c_str());
    }
    // The toolbar and the list view carry id 1 too: the button is wanted.
    const int buttonId = state.answer == Answer::Confirm ? IDOK : IDCANCEL;
    const HWND button = FindChild(dialog, L"Button", buttonId);
    PostMessageW(button ? button : dialog, button ? BM_CLICK : WM_COMMAND,
                 button ? 0 : static_cast<WPARAM>(buttonId), 0);
    state.answered = true;
}

void Arm(Answer answer, bool typeName, const std::string& fileName) {
    DriverState& state = State();
    if (state.timer != 0) {
        Disarm();
    }
    state = DriverState{answer, typeName, platform::ToUtf16(fileName), 200, false, 0};
    state.timer = SetTimer(nullptr, 0, 50, &OnTick);
}

}  // namespace

void ConfirmNextDialogWith(const std::string& fileName) {
    Arm(Answer::Confirm, true, fileName);
}
void ConfirmNextDialog() {
    Arm(Answer::Confirm, false, {});
}
void CancelNextDialog() {
    Arm(Answer::Cancel, false, {});
}
bool DialogWasAnswered() {
    return State().answered;
}

}  // namespace testing_support
