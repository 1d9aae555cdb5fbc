// crc32sum: the command-line companion of the window.

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <windows.h>
#endif

#include <cstdio>

#include "cli/Program.h"

int main(int argc, char** argv) {
#ifdef _WIN32
    // Under the program's manifest the arguments arrive in UTF-8; the
    // console shows them so too. Standard input is read unchanged.
    SetConsoleOutputCP(CP_UTF8);
    _setmode(_fileno(stdin), _O_BINARY);
#endif
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    const int status = cli::Run(arguments, stdout, stderr);
    std::fflush(stdout);
    return status;
}
