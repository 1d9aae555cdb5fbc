#include "platform/win32/Wow64DialogNames.h"

#include <windows.h>

#include <array>
#include <string_view>

#include "platform/win32/TextConversion.h"
#include "platform/win32/Wow64RedirectionOff.h"

namespace platform {
namespace {

// The folders under System32 that the redirector leaves alone (Windows 7
// and later; the programs claim no earlier system).
constexpr std::array<std::wstring_view, 6> kExemptUnderSystem32{
    L"catroot", L"catroot2", L"driverstore", L"drivers\\etc", L"logfiles", L"spool",
};

bool SameText(std::wstring_view a, std::wstring_view b) {
    return a.size() == b.size() &&
           CompareStringOrdinal(a.data(), static_cast<int>(a.size()), b.data(),
                                static_cast<int>(b.size()), TRUE) == CSTR_EQUAL;
}

// Whether `path` is `folder` or lies inside it; `rest` gets what follows
// it (empty, or starting with a backslash).
bool Inside(std::wstring_view path, std::wstring_view folder, std::wstring_view& rest) {
    if (path.size() < folder.size() || !SameText(path.substr(0, folder.size()), folder)) {
        return false;
    }
    rest = path.substr(folder.size());
    return rest.empty() || rest.front() == L'\\';
}

std::wstring WindowsFolder() {
    wchar_t folder[MAX_PATH] = {};
    const UINT length = GetSystemWindowsDirectoryW(folder, MAX_PATH);
    return length > 0 && length < MAX_PATH ? std::wstring(folder, length) : std::wstring();
}

std::wstring Wow64Folder() {
    wchar_t folder[MAX_PATH] = {};
    const UINT length = GetSystemWow64DirectoryW(folder, MAX_PATH);
    return length > 0 && length < MAX_PATH ? std::wstring(folder, length) : std::wstring();
}

std::wstring MapRedirected(const std::wstring& path) {
    const std::wstring windows = WindowsFolder();
    const std::wstring wow64 = Wow64Folder();
    if (windows.empty() || wow64.empty()) {
        return path;  // no folders to map between
    }
    std::wstring_view rest;
    if (Inside(path, windows + L"\\Sysnative", rest)) {
        return windows + L"\\System32" + std::wstring(rest);
    }
    if (Inside(path, windows + L"\\System32", rest)) {
        for (const std::wstring_view exempt : kExemptUnderSystem32) {
            std::wstring_view below;
            if (Inside(rest, L"\\" + std::wstring(exempt), below)) {
                return path;
            }
        }
        return wow64 + std::wstring(rest);
    }
    if (Inside(path, windows + L"\\lastgood\\System32", rest)) {
        return windows + L"\\lastgood\\SysWOW64" + std::wstring(rest);
    }
    if (SameText(path, windows + L"\\regedit.exe")) {
        return wow64 + L"\\regedit.exe";
    }
    return path;
}

}  // namespace

std::string NativeNameOfRedirected(const std::string& path) {
    if (!RunsUnderWow64()) {
        return path;
    }
    return FromUtf16(MapRedirected(ToUtf16(path)));
}

}  // namespace platform
