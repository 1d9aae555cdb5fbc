// The program starts the checker window, checks a file named on its
// command line, and runs until the window is closed.

#include <windows.h>

#include "forms/CommandLine.h"
#include "forms/ErrorPresenter.h"
#include "window/FileNames.h"
#include "window/frmTestCRC32.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    frmTestCRC32 window;
    window.Show();
    // "Send To", "Open with" and a file dropped on the program's icon name
    // the file on the command line: it is checked as a picked one is.
    std::vector<std::string> files;
    forms::RunEvent([&files] { files = forms::CommandLineArguments(); });
    if (!files.empty()) {
        window.OpenFile(forms::FullPathName(NameFromCommandLine(files.front())));
    }
    return window.Form().RunMessageLoop();
}
