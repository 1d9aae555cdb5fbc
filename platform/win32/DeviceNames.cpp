#include "platform/win32/DeviceNames.h"

#include <windows.h>

#include <cwctype>
#include <optional>
#include <string_view>

#include "platform/RuntimeError.h"
#include "platform/win32/TextConversion.h"

namespace platform {
namespace {

bool StartsWithText(std::wstring_view text, std::wstring_view start) {
    return text.size() >= start.size() &&
           CompareStringOrdinal(text.data(), static_cast<int>(start.size()), start.data(),
                                static_cast<int>(start.size()), TRUE) == CSTR_EQUAL;
}

// `name` as the system resolves it; `name` itself where it cannot.
std::wstring FullPath(const std::wstring& name) {
    return ResolvedPath(name).value_or(name);
}

// What follows \\?\ or \??\ names a path on a drive (C:\...), a share
// (UNC\...) or a volume's folder (Volume{...}\...); anything else is an
// object of the device namespace.
bool NamesAPathOfAFileSystem(std::wstring_view rest) {
    if (rest.size() >= 3 && std::iswalpha(rest[0]) && rest[1] == L':' && rest[2] == L'\\') {
        return true;
    }
    if (StartsWithText(rest, L"UNC\\")) {
        return true;
    }
    return StartsWithText(rest, L"Volume{") && rest.find(L"}\\") != std::wstring_view::npos;
}

// The device-namespace object a full name reaches ("pipe\x", "C:",
// "COM1"), or none (empty) for a name of a file system's path.
std::wstring_view DeviceObject(std::wstring_view full) {
    for (const std::wstring_view prefix : {L"\\\\.\\", L"\\\\?\\", L"\\??\\"}) {
        if (StartsWithText(full, prefix)) {
            const std::wstring_view rest = full.substr(prefix.size());
            return prefix == L"\\\\.\\" || !NamesAPathOfAFileSystem(rest) ? rest
                                                                          : std::wstring_view();
        }
    }
    return {};
}

// \\server\pipe\x and \\server\mailslot\x: a share's path by its
// spelling, an object of another machine's device namespace in fact.
bool NamesARemoteDevice(std::wstring_view full) {
    if (!StartsWithText(full, L"\\\\")) {
        return false;
    }
    const std::size_t shareAt = full.find(L'\\', 2);
    if (shareAt == std::wstring_view::npos) {
        return false;
    }
    const std::wstring_view share = full.substr(shareAt + 1);
    return StartsWithText(share, L"pipe\\") || StartsWithText(share, L"mailslot\\");
}

// A pipe no server offers answers the wait at once with "not found"; one
// whose instances are all busy times out; neither connects to it. (1 would
// be NMPWAIT_NOWAIT, 0 the pipe's default wait.)
constexpr DWORD kPipeWaitMs = 2;

bool PipeIsOffered(const std::wstring& pipe) {
    return WaitNamedPipeW(pipe.c_str(), kPipeWaitMs) || GetLastError() != ERROR_FILE_NOT_FOUND;
}

}  // namespace

// The first call asks the length (with the terminating null); the second
// answers the length written, without it, or more where the name's
// resolution grew meanwhile (the current folder changed).
std::optional<std::wstring> ResolvedPath(const std::wstring& name) {
    const DWORD needed = GetFullPathNameW(name.c_str(), 0, nullptr, nullptr);
    if (needed == 0) {
        return std::nullopt;
    }
    std::wstring full(needed, L'\0');
    const DWORD written = GetFullPathNameW(name.c_str(), needed, full.data(), nullptr);
    if (written == 0 || written >= needed) {
        return std::nullopt;
    }
    full.resize(written);
    return full;
}

bool NamesADevice(const std::wstring& name) {
    if (name.starts_with(L"\\\\.\\") || name.starts_with(L"\\\\?\\")) {
        return false;
    }
    wchar_t full[MAX_PATH];
    const DWORD length = GetFullPathNameW(name.c_str(), MAX_PATH, full, nullptr);
    return length > 0 && length < MAX_PATH &&
           std::wstring_view(full, length).starts_with(L"\\\\.\\");
}

void RequireDiskFileName(const std::string& name) {
    if (name.find('"') != std::string::npos) {
        RaiseRuntimeError(errors::BadFileNameOrNumber);
    }
    const std::wstring full = FullPath(ToUtf16(name));
    const std::wstring_view device = DeviceObject(full);
    if (StartsWithText(device, L"pipe\\") &&
        !PipeIsOffered(L"\\\\.\\pipe\\" + std::wstring(device.substr(5)))) {
        RaiseRuntimeError(errors::FileNotFound);
    }
    if (!device.empty() || NamesARemoteDevice(full)) {
        RaiseRuntimeError(errors::BadFileNameOrNumber);
    }
}

}  // namespace platform
