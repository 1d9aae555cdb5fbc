#pragma once
// The checker window under test: created in-process, shown, with the error
// presenter and the shell launcher replaced by recorders.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/RuntimeError.h"
#include "forms/ErrorPresenter.h"
#include "forms/Shell.h"
#include "tests/support/VersionFixtures.h"
#include "window/frmTestCRC32.h"

namespace testing_support {

struct LaunchedCommand {
    std::string commandLine;
    std::int32_t windowStyle;
};

class WindowTest : public ::testing::Test {
public:
    // What the recorders saw during the current test.
    static inline std::vector<platform::RuntimeError> presented;
    static inline std::vector<LaunchedCommand> launched;

protected:
    WindowTest();
    ~WindowTest() override;

    forms::Form& Form() { return window->Form(); }
    std::string Text(const char* control) { return Form().Text(control); }
    void SetText(const char* control, const std::string& text) { Form().SetText(control, text); }
    // Clicks a push button as the mouse would and lets the events run.
    void Click(const char* control);
    // Clicks a label with the mouse.
    void ClickLabel(const char* control);
    // Posts a key press to the focused control and lets it run.
    void PressKey(WPARAM key, bool shift = false);
    void PressAltKey(char letter);
    std::string Focused();
    void Pump() { Form().PumpMessages(); }

    // The four result boxes, for comparing before and after.
    std::vector<std::string> Boxes();

    std::unique_ptr<frmTestCRC32> window;

private:
    forms::ErrorPresenter previousPresenter_;
    forms::ShellLauncher previousLauncher_;
};

// A drop as the shell makes it: a DROPFILES block with wide names, which
// the window that receives it frees.
HGLOBAL MakeDrop(const std::vector<std::string>& paths);

// A window's caption, asked from another thread or process as any program
// would: within a second, or empty from a window that does not answer.
std::string CaptionOf(HWND window);

}  // namespace testing_support
