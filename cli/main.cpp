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

namespace {

// What no file's own report took in (memory gone before any file was
// read, a thread library failing) is said, never left to an abort.
int Failed(const char* what) {
    std::fflush(stdout);
    std::fprintf(stderr, "%s: %s\n", cli::kProgram, what);
    return cli::kSomethingFailed;
}

}  // namespace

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
    } catch (const std::bad_alloc&) {
        return Failed("not enough memory");
    } catch (const std::exception& error) {
        return Failed(error.what());
    } catch (...) {
        return Failed("an unexpected failure");
    }
}
