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

std::string FullPathName(const std::string& name) {
    const std::wstring wide = platform::ToUtf16(name);
    // The first call answers the length needed, the terminating null
    // included; the second the length written, without it.
    const DWORD needed = GetFullPathNameW(wide.c_str(), 0, nullptr, nullptr);
    if (needed == 0) {
        return name;  // not a name the system can resolve: opening it will say why
    }
    std::wstring full(needed, L'\0');
    const DWORD written = GetFullPathNameW(wide.c_str(), needed, full.data(), nullptr);
    if (written == 0 || written >= needed) {
        return name;
    }
    full.resize(written);
    return platform::FromUtf16(full);
}

}  // namespace forms
