// crc32sum: the command-line companion of the window.

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <windows.h>
#endif

#include <cstdio>
#include <exception>
#include <new>
#include <string>
#include <vector>

#include "cli/Program.h"

int main(int argc, char** argv) {
#ifdef _WIN32
    // Under the program's manifest the arguments arrive in UTF-8; the
    // console shows them so too. Standard input is read unchanged.
    SetConsoleOutputCP(CP_UTF8);
    _setmode(_fileno(stdin), _O_BINARY);
#endif
    try {
        const std::vector<std::string> arguments(argv + 1, argv + argc);
        const int status = cli::Run(arguments, stdout, stderr);
        std::fflush(stdout);
        return status;
    } catch (const std::exception& error) {
        // What no file's own report took in (memory gone before any file
        // was read, a thread library failing): said, never an abort.
        std::fflush(stdout);
        std::fprintf(stderr, "%s: %s\n", cli::kProgram,
                     dynamic_cast<const std::bad_alloc*>(&error) != nullptr ? "not enough memory"
                                                                            : error.what());
        return cli::kSomethingFailed;
    } catch (...) {
        std::fflush(stdout);
        std::fprintf(stderr, "%s: an unexpected failure\n", cli::kProgram);
        return cli::kSomethingFailed;
    }
}
