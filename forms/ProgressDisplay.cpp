#include "forms/ProgressDisplay.h"

#include "platform/win32/TextConversion.h"

namespace forms {

ProgressDisplay::ProgressDisplay(HWND window, std::string caption, bool taskbarButtonReady)
    : window_(window), caption_(std::move(caption)), taskbarButtonReady_(taskbarButtonReady) {}

ProgressDisplay::~ProgressDisplay() {
    if (shown_ >= 0) {
        SetWindowTextW(window_, platform::ToUtf16(caption_).c_str());
    }
    if (taskbar_ != nullptr) {
        taskbar_->SetProgressState(window_, TBPF_NOPROGRESS);
        taskbar_->Release();
    }
    if (comInitialised_) {
        CoUninitialize();
    }
}

void ProgressDisplay::Show(int percent) {
    if (percent == shown_) {
        return;
    }
    if (shown_ < 0) {
        StartTaskbar();
    }
    shown_ = percent;
    const std::string text = caption_ + " - " + std::to_string(percent) + "%";
    SetWindowTextW(window_, platform::ToUtf16(text).c_str());
    if (taskbar_ != nullptr) {
        taskbar_->SetProgressValue(window_, static_cast<ULONGLONG>(percent), 100);
    }
}

// The taskbar's progress is a nicety: where the system has no taskbar
// list, or the button is not there yet, the caption alone shows progress.
void ProgressDisplay::StartTaskbar() {
    if (!taskbarButtonReady_) {
        return;
    }
    const HRESULT initialised = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    // S_FALSE: already initialised on this thread, which still wants a
    // matching CoUninitialize; RPC_E_CHANGED_MODE does not.
    comInitialised_ = SUCCEEDED(initialised);
    if (!comInitialised_ && initialised != RPC_E_CHANGED_MODE) {
        return;
    }
    ITaskbarList3* taskbar = nullptr;
    if (FAILED(CoCreateInstance(CLSID_TaskbarList, nullptr, CLSCTX_INPROC_SERVER, IID_ITaskbarList3,
                                reinterpret_cast<void**>(&taskbar)))) {
        return;
    }
    if (FAILED(taskbar->HrInit())) {
        taskbar->Release();
        return;
    }
    taskbar_ = taskbar;
    taskbar_->SetProgressState(window_, TBPF_NORMAL);
}

}  // namespace forms
