// Starts a command line, as Explorer starts a verb's command, and waits for
// the window it opens to show every given text in its boxes; then closes
// the window. Exit status 0 when the boxes showed them all (within ten
// seconds) and the program then ended cleanly; otherwise it prints what the
// boxes showed.
//   window_shows COMMAND-LINE TEXT...

#include <windows.h>

#include <shellapi.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/win32/TextConversion.h"
#include "tests/support/win32/StartedProgram.h"

namespace {

bool ShowsAll(const std::vector<std::string>& boxes, const std::vector<std::string>& texts) {
    return std::all_of(texts.begin(), texts.end(), [&boxes](const std::string& text) {
        return std::find(boxes.begin(), boxes.end(), text) != boxes.end();
    });
}

}  // namespace

int main() {
    int count = 0;
    wchar_t** args = CommandLineToArgvW(GetCommandLineW(), &count);
    if (args == nullptr || count < 3) {
        std::fprintf(stderr, "usage: window_shows COMMAND-LINE TEXT...\n");
        return 2;
    }
    const std::wstring commandLine = args[1];
    std::vector<std::string> texts;
    for (int i = 2; i < count; ++i) {
        texts.push_back(platform::FromUtf16(args[i]));
    }
    LocalFree(args);

    testing_support::StartedProgram program(commandLine);
    if (!program.Started() || program.Window() == nullptr) {
        std::fprintf(stderr, "window_shows: no window from %s (error %lu)\n",
                     platform::FromUtf16(commandLine).c_str(), GetLastError());
        return 1;
    }
    std::vector<std::string> boxes = program.BoxTexts();
    for (int attempt = 0; attempt < 1000 && !ShowsAll(boxes, texts); ++attempt) {
        Sleep(10);
        boxes = program.BoxTexts();
    }
    PostMessageW(program.Window(), WM_CLOSE, 0, 0);
    const long exitCode = program.ExitCode(10'000);
    if (!ShowsAll(boxes, texts) || exitCode != 0) {
        std::fprintf(stderr, "window_shows: the window showed (exit code %ld):\n", exitCode);
        for (const std::string& box : boxes) {
            std::fprintf(stderr, "  '%s'\n", box.c_str());
        }
        return 1;
    }
    return 0;
}
