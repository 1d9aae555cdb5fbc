#pragma once
// Shows how far a long piece of work has come: in the window's caption
// ("CRC32 - 37%") and, where the system offers it, on its taskbar button.
// Shows nothing until asked, so a short piece of work changes nothing on
// screen; puts the caption back when it goes.

#include <windows.h>

#include <shobjidl.h>

#include <string>

namespace forms {

class ProgressDisplay {
public:
    // `taskbarButtonReady`: the system has said the window's taskbar button
    // exists (the "TaskbarButtonCreated" message), which it must before the
    // button's progress may be set.
    ProgressDisplay(HWND window, std::string caption, bool taskbarButtonReady);
    ~ProgressDisplay();
    ProgressDisplay(const ProgressDisplay&) = delete;
    ProgressDisplay& operator=(const ProgressDisplay&) = delete;

    void Show(int percent);

private:
    void StartTaskbar();

    HWND window_;
    std::string caption_;
    bool taskbarButtonReady_;
    int shown_ = -1;  // the percentage on screen; -1 while nothing is shown
    bool comInitialised_ = false;
    ITaskbarList3* taskbar_ = nullptr;
};

}  // namespace forms
