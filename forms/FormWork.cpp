// Work off the window's thread: the worker, the message loop that keeps the
// window answering meanwhile, and the way to stop it.

#include <exception>
#include <memory>
#include <optional>
#include <utility>

#include "forms/Form.h"
#include "forms/MessageWait.h"
#include "forms/ProgressDisplay.h"
#include "forms/WorkTiming.h"
#include "platform/CancelRead.h"
#include "platform/OsError.h"

namespace forms {
namespace {

// How often the loop wakes without a message: to show progress and to
// repeat a cancel that came before the worker's read began.
constexpr DWORD kWakeMs = 40;
MessageWait& WaitInPlace() {
    static MessageWait wait = &MsgWaitForMultipleObjectsEx;
    return wait;
}

// What the window and the worker share. Both hold it: the window lets go
// of a stopped job that has not ended within kStopGraceMs, and the worker
// lets go when it ends, so the job lives as long as either needs it.
struct Job {
    explicit Job(std::function<void(WorkControl&)> toRun) : work(std::move(toRun)) {}
    std::function<void(WorkControl&)> work;
    WorkControl control;
    std::exception_ptr failure;  // read by the window only after the worker ended
};

DWORD WINAPI RunJob(void* parameter) {
    const std::unique_ptr<std::shared_ptr<Job>> held(static_cast<std::shared_ptr<Job>*>(parameter));
    Job& job = **held;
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
void EndWaits(HANDLE worker, WorkControl& control) {
    platform::CancelBlockedRead(worker);
    control.Interrupt();
}

// Counts the grace from the first stop request it sees.
class StopClock {
public:
    bool Expired(const WorkControl& control) {
        if (!control.StopRequested()) {
            return false;
        }
        if (stoppedAt_ == 0) {
            stoppedAt_ = GetTickCount64();
        }
        return GetTickCount64() - stoppedAt_ >= kStopGraceMs;
    }

private:
    ULONGLONG stoppedAt_ = 0;
};

// Stops the work and waits for the worker to end or the grace to pass,
// cancelling again at each wake: a cancel finds nothing to end when it
// comes before the worker's read begins, so one cancel may not be enough.
void StopAndWait(HANDLE worker, WorkControl& control) {
    control.RequestStop();
    StopClock clock;
    while (!clock.Expired(control)) {
        EndWaits(worker, control);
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

MessageWait SetMessageWait(MessageWait wait) {
    return std::exchange(WaitInPlace(), wait != nullptr ? wait : &MsgWaitForMultipleObjectsEx);
}

bool Form::RunInBackground(std::function<void(WorkControl&)> work) {
    if (activeWork_ != nullptr) {
        return false;  // input is held off meanwhile; nothing should get here
    }
    const auto job = std::make_shared<Job>(std::move(work));
    auto workersShare = std::make_unique<std::shared_ptr<Job>>(job);
    // CreateThread suits: the C runtime this program uses sets up its
    // per-thread data on first use.
    const platform::Owned<HANDLE, &CloseThreadHandle> worker(
        CreateThread(nullptr, 0, &RunJob, workersShare.get(), 0, nullptr));
    if (!worker) {
        platform::RaiseLastOsError();
    }
    workersShare.release();  // the worker's now: RunJob frees it
    activeWork_ = &job->control;
    std::optional<DWORD> waitFailure;
    const bool ended = WaitPumping(worker.Get(), job->control, waitFailure);
    activeWork_ = nullptr;
    if (closePending_) {
        closePending_ = false;
        PostMessageW(hWnd(), WM_CLOSE, 0, 0);
    }
    if (waitFailure) {
        // The work was stopped for it, not by the user: the user learns why.
        platform::RaiseOsErrorWithMessage(*waitFailure);
    }
    if (!ended || job->control.StopRequested()) {
        return false;  // what the work raised on its way out is the stop itself
    }
    if (job->failure) {
        std::rethrow_exception(job->failure);
    }
    return true;
}

// Handles messages until `worker` ends, or until a stopped worker has not
// ended within the grace; answers whether it ended. A wait that fails
// stops the work as Esc does and hands back the system's error.
bool Form::WaitPumping(HANDLE worker, WorkControl& control, std::optional<DWORD>& waitFailure) {
    const ULONGLONG start = GetTickCount64();
    ProgressDisplay progress(hWnd(), std::string(design_.caption), taskbarButtonReady_);
    StopClock stopClock;
    bool ended = false;
    bool quit = false;
    WPARAM quitCode = 0;
    for (;;) {
        const DWORD woke = WaitInPlace()(1, &worker, kWakeMs, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
        if (woke == WAIT_OBJECT_0) {
            ended = true;
            break;
        }
        if (woke == WAIT_FAILED) {  // cannot watch the queue: stop and wait without it
            waitFailure = GetLastError();
            StopAndWait(worker, control);
            ended = WaitForSingleObject(worker, 0) == WAIT_OBJECT_0;
            break;
        }
        MSG message{};
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            if (message.message == WM_QUIT) {
                quit = true;  // passed on once the work has ended
                quitCode = message.wParam;
                control.RequestStop();
            } else if (message.message == WM_KEYDOWN && message.wParam == VK_ESCAPE &&
                       (message.hwnd == hWnd() || IsChild(hWnd(), message.hwnd))) {
                control.RequestStop();
            } else if (!IsHeldInput(message)) {
                DispatchQueued(message);
            }
        }
        if (control.StopRequested()) {
            EndWaits(worker, control);  // repeated until the worker has gone
        }
        if (stopClock.Expired(control)) {
            break;  // let go: the job's own share keeps what it uses alive
        }
        if (GetTickCount64() - start >= kProgressAfterMs) {
            progress.Show(control.Percent());
        }
    }
    if (quit) {
        PostQuitMessage(static_cast<int>(quitCode));
    }
    return ended;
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
