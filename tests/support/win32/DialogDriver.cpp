#include "tests/support/win32/DialogDriver.h"

#include <windows.h>

#include <atomic>
#include <mutex>
#include <thread>

#include "platform/win32/TextConversion.h"

namespace testing_support {
namespace {

enum class Answer { Confirm, Cancel };

struct DriverState {
    Answer answer = Answer::Cancel;
    bool typeName = false;
    std::wstring fileName;
    int answersLeft = 1;
    std::atomic<bool> answered = false;
    std::atomic<bool> stop = false;
    std::mutex mutex;  // guards captions
    std::vector<std::string> captions;
    std::thread watcher;

    ~DriverState() {
        stop = true;
        if (watcher.joinable()) {
            watcher.join();
        }
    }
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
struct DialogQuery {
    HWND skip;  // the dialog answered last, which may take a moment to close
    HWND found;
};

BOOL CALLBACK TakeVisibleDialog(HWND window, LPARAM param) {
    auto* query = reinterpret_cast<DialogQuery*>(param);
    // A dialog behind a notice of its own is disabled until the notice closes.
    if (window != query->skip && IsWindowVisible(window) && IsWindowEnabled(window) &&
        HasClass(window, L"#32770")) {
        query->found = window;
        return FALSE;
    }
    return TRUE;
}

HWND FindDialogOfThread(DWORD thread, HWND skip) {
    DialogQuery query{skip, nullptr};
    EnumThreadWindows(thread, &TakeVisibleDialog, reinterpret_cast<LPARAM>(&query));
    return query.found;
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

// Answers one dialog; the watcher runs this on its own thread.
void Respond(const DriverState& state, HWND dialog) {
    if (state.answer == Answer::Confirm && state.typeName) {
        SetWindowTextW(FileNameBox(dialog), state.fileName.c_str());
    }
    // The toolbar and the list view carry id 1 too: the button is wanted.
    const int buttonId = state.answer == Answer::Confirm ? IDOK : IDCANCEL;
    const HWND button = FindChild(dialog, L"Button", buttonId);
    if (button != nullptr) {
        PostMessageW(button, BM_CLICK, 0, 0);
    } else {
        PostMessageW(dialog, WM_COMMAND, static_cast<WPARAM>(buttonId), 0);
    }
}

void Watch(DWORD uiThread) {
    DriverState& state = State();
    HWND lastAnswered = nullptr;
    for (int tick = 0; tick < 200 && !state.stop; ++tick) {
        Sleep(50);
        const HWND dialog = FindDialogOfThread(uiThread, lastAnswered);
        if (dialog == nullptr) {
            continue;
        }
        lastAnswered = dialog;
        wchar_t caption[256] = {};
        // Reads the caption without a message: the dialog's thread may be
        // inside a call that does not serve messages from other threads.
        InternalGetWindowText(dialog, caption, 256);
        {
            const std::lock_guard lock(state.mutex);
            state.captions.push_back(platform::FromUtf16(caption));
        }
        Respond(state, dialog);
        state.answered = true;
        if (--state.answersLeft <= 0) {
            return;
        }
    }
}

void Stop() {
    DriverState& state = State();
    state.stop = true;
    if (state.watcher.joinable()) {
        state.watcher.join();
    }
}

void Arm(Answer answer, bool typeName, const std::string& fileName, int answers = 1) {
    Stop();
    DriverState& state = State();
    state.answer = answer;
    state.typeName = typeName;
    state.fileName = platform::ToUtf16(fileName);
    state.answersLeft = answers;
    state.answered = false;
    state.stop = false;
    state.captions.clear();
    state.watcher = std::thread(&Watch, GetCurrentThreadId());
}

}  // namespace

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

void ConfirmNextDialogWith(const std::string& fileName) {
    Arm(Answer::Confirm, true, fileName);
}
void ConfirmNextDialog() {
    Arm(Answer::Confirm, false, {});
}
void CancelNextDialog() {
    Arm(Answer::Cancel, false, {});
}
void AnswerNextDialogs(int count, bool confirm) {
    Arm(confirm ? Answer::Confirm : Answer::Cancel, false, {}, count);
}
void StopAnsweringDialogs() {
    Stop();
}
bool DialogWasAnswered() {
    return State().answered;
}
std::vector<std::string> AnsweredDialogCaptions() {
    const std::lock_guard lock(State().mutex);
    return State().captions;
}

}  // namespace testing_support
