#include "forms/CommandLine.h"

#include <windows.h>

#include <shellapi.h>

#include "platform/OsError.h"
#include "platform/win32/Owned.h"
#include "platform/win32/TextConversion.h"

namespace forms {
namespace {

// CommandLineToArgvW hands back one block, freed with LocalFree.
void FreeArgumentBlock(LPWSTR* block) {
    LocalFree(block);
}

}  // namespace

std::vector<std::string> CommandLineArguments() {
    int count = 0;
    const platform::Owned<LPWSTR*, &FreeArgumentBlock> arguments(
        CommandLineToArgvW(GetCommandLineW(), &count));
    if (!arguments) {
        platform::RaiseLastOsError();
    }
    std::vector<std::string> result;
    for (int i = 1; i < count; ++i) {
        result.push_back(platform::FromUtf16(arguments.Get()[i]));
    }
    return result;
}

}  // namespace forms
