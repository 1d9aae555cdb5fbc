// Work off the window's thread: the worker, the message loop that keeps the
// window answering meanwhile, and the way to stop it.

#include <exception>

#include "forms/Form.h"
#include "forms/ProgressDisplay.h"
#include "platform/OsError.h"

namespace forms {
namespace {

// Progress shows only for work that takes longer than this, so that a
// short piece of work changes nothing on screen.
constexpr ULONGLONG kProgressAfterMs = 250;
// How often the loop wakes without a message: to show progress and to
// repeat a cancel that came before the worker's read began.
constexpr DWORD kWakeMs = 40;

struct Job {
    const std::function<void(WorkControl&)>& work;
    WorkControl& control;
    std::exception_ptr failure;
};

DWORD WINAPI RunJob(void* parameter) {
    auto& job = *static_cast<Job*>(parameter);
    try {
        job.work(job.control);
    } catch (...) {
        job.failure = std::current_exception();  // handed to the window's thread
    }
    return 0;
}

void CloseThreadHandle(HANDLE thread) {
    CloseHandle(thread);
}

// Ends a read the worker is blocked in, and a wait of its work that only
// the work's interrupt ends; harmless when there is neither.
void EndWaits(HANDLE worker, WorkControl& work) {
    CancelSynchronousIo(worker);
    work.Interrupt();
}

// Stops the work and waits for the worker to end, cancelling again at each
// wake: a cancel finds nothing to end when it comes before the worker's
// read begins, so one cancel may not be enough. The worker uses the
// caller's frame, so nothing ends this wait but the worker's end.
void StopAndWait(HANDLE worker, WorkControl& work) {
    work.RequestStop();
    for (;;) {
        EndWaits(worker, work);
        const DWORD waited = WaitForSingleObject(worker, kWakeMs);
        if (waited == WAIT_OBJECT_0) {
            return;
        }
        if (waited == WAIT_FAILED) {
            // The handle cannot be waited on: ask whether the worker still
            // runs (RunJob's exit code is 0, never STILL_ACTIVE).
            DWORD code = 0;
            if (GetExitCodeThread(worker, &code) && code != STILL_ACTIVE) {
                return;
            }
            Sleep(kWakeMs);
        }
    }
}

bool IsKeyboardInput(UINT message) {
    return message >= WM_KEYFIRST && message <= WM_KEYLAST;
}

bool IsMouseButton(UINT message) {
    return (message >= WM_LBUTTONDOWN && message <= WM_MBUTTONDBLCLK) ||
           (message >= WM_XBUTTONDOWN && message <= WM_XBUTTONDBLCLK);
}

}  // namespace

bool Form::RunInBackground(const std::function<void(WorkControl&)>& work) {
    if (activeWork_ != nullptr) {
        return false;  // input is held off meanwhile; nothing should get here
    }
    WorkControl control;
    Job job{work, control, nullptr};
    // CreateThread suits: the C runtime this program uses sets up its
    // per-thread data on first use.
    const platform::Owned<HANDLE, &CloseThreadHandle> worker(
        CreateThread(nullptr, 0, &RunJob, &job, 0, nullptr));
    if (!worker) {
        platform::RaiseLastOsError();
    }
    activeWork_ = &control;
    WaitPumping(worker.Get(), control);
    activeWork_ = nullptr;
    if (closePending_) {
        closePending_ = false;
        PostMessageW(hWnd(), WM_CLOSE, 0, 0);
    }
    if (control.StopRequested()) {
        return false;  // what the work raised on its way out is the stop itself
    }
    if (job.failure) {
        std::rethrow_exception(job.failure);
    }
    return true;
}

// Handles messages until `worker` ends. Nothing here may end the wait
// early: the worker uses the caller's frame until it returns.
void Form::WaitPumping(HANDLE worker, WorkControl& work) {
    const ULONGLONG start = GetTickCount64();
    ProgressDisplay progress(hWnd(), std::string(design_.caption), taskbarButtonReady_);
    bool quit = false;
    WPARAM quitCode = 0;
    for (;;) {
        const DWORD woke =
            MsgWaitForMultipleObjectsEx(1, &worker, kWakeMs, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
        if (woke == WAIT_OBJECT_0) {
            break;
        }
        if (woke == WAIT_FAILED) {  // cannot watch the queue: stop and wait without it
            StopAndWait(worker, work);
            break;
        }
        MSG message{};
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            if (message.message == WM_QUIT) {
                quit = true;  // passed on once the work has ended
                quitCode = message.wParam;
                work.RequestStop();
            } else if (message.message == WM_KEYDOWN && message.wParam == VK_ESCAPE &&
                       (message.hwnd == hWnd() || IsChild(hWnd(), message.hwnd))) {
                work.RequestStop();
            } else if (!IsHeldInput(message)) {
                DispatchQueued(message);
            }
        }
        if (work.StopRequested()) {
            EndWaits(worker, work);  // repeated until the worker has gone
        }
        if (GetTickCount64() - start >= kProgressAfterMs) {
            progress.Show(work.Percent());
        }
    }
    if (quit) {
        PostQuitMessage(static_cast<int>(quitCode));
    }
}

// While work runs, the controls take no keys and no clicks; the frame still
// moves, minimises and closes (the caption bar, Alt+F4, Alt+Space).
bool Form::IsHeldInput(const MSG& message) const {
    if (message.hwnd != hWnd() && !IsChild(hWnd(), message.hwnd)) {
        return false;
    }
    const UINT kind = message.message;
    if (kind == WM_SYSKEYDOWN || kind == WM_SYSKEYUP) {
        return message.wParam != VK_F4 && message.wParam != VK_SPACE && message.wParam != VK_MENU;
    }
    if (kind == WM_SYSCHAR) {
        return message.wParam != L' ';
    }
    return IsKeyboardInput(kind) || (IsMouseButton(kind) && message.hwnd != hWnd());
}

}  // namespace forms
