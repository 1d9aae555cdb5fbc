#include "platform/NativeFile.h"

#include <windows.h>

#include <algorithm>

#include "platform/OsError.h"
#include "platform/RuntimeError.h"
#include "platform/win32/Owned.h"
#include "platform/win32/DeviceNames.h"
#include "platform/win32/SystemReads.h"
#include "platform/win32/TextConversion.h"
#include "platform/win32/Wow64RedirectionOff.h"

namespace platform::native {
namespace {

constexpr DWORD kNotNormal = FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_HIDDEN |
                             FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_DEVICE;

// A search handle is closed with FindClose; INVALID_HANDLE_VALUE is no
// search at all.
void CloseSearch(HANDLE search) {
    if (search != INVALID_HANDLE_VALUE) {
        FindClose(search);
    }
}

HANDLE ToHandle(FileHandle file) {
    return reinterpret_cast<HANDLE>(file);
}

HANDLE FindFirst(const std::wstring& pattern, WIN32_FIND_DATAW& entry) {
    const Wow64RedirectionOff namesAsTheyAre;
    return FindFirstFileW(pattern.c_str(), &entry);
}

HANDLE OpenToRead(const std::wstring& path) {
    const Wow64RedirectionOff namesAsTheyAre;
    return CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                       FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
}

}  // namespace

std::string FindNormalFile(const std::string& pattern) {
    WIN32_FIND_DATAW entry{};
    const Owned<HANDLE, &CloseSearch> search(FindFirst(ToUtf16(pattern), entry));
    if (search.Get() == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        if (error == ERROR_FILE_NOT_FOUND || error == ERROR_NO_MORE_FILES) {
            return {};
        }
        RaiseOsError(error);
    }
    do {
        if ((entry.dwFileAttributes & kNotNormal) == 0) {
            return FromUtf16(entry.cFileName);
        }
    } while (FindNextFileW(search.Get(), &entry));
    return {};
}

// Only a file on a disk is read: a device (a port, the console) or a pipe
// may never answer, and a check must end. Such a name is refused with BadFileNameOrNumber (52),
// before any read, and a reserved device name before it is even opened.
FileHandle OpenForSequentialRead(const std::string& path) {
    const std::wstring name = ToUtf16(path);
    if (NamesADevice(name)) {
        RaiseRuntimeError(errors::BadFileNameOrNumber);
    }
    const HANDLE file = OpenToRead(name);
    if (file == INVALID_HANDLE_VALUE) {
        RaiseLastOsError();
    }
    if (GetFileType(file) != FILE_TYPE_DISK) {
        CloseHandle(file);
        RaiseRuntimeError(errors::BadFileNameOrNumber);
    }
    return reinterpret_cast<FileHandle>(file);
}

std::int64_t FileLength(FileHandle file) {
    LARGE_INTEGER size{};
    if (!GetFileSizeEx(ToHandle(file), &size)) {
        RaiseLastOsError();
    }
    return size.QuadPart;
}

std::size_t ReadInto(FileHandle file, std::span<std::uint8_t> buffer) {
    // ReadFile takes at most a DWORD per call; large buffers go in pieces.
    constexpr std::size_t kMaxChunk = 1u << 30;
    std::size_t filled = 0;
    while (filled < buffer.size()) {
        const DWORD wanted = static_cast<DWORD>(std::min(buffer.size() - filled, kMaxChunk));
        DWORD got = 0;
        if (!CurrentSystemReads().readFile(ToHandle(file), buffer.data() + filled, wanted, &got,
                                           nullptr)) {
            RaiseLastOsError();
        }
        if (got == 0) {
            break;
        }
        filled += got;
    }
    return filled;
}

void Close(FileHandle file) {
    if (!CloseHandle(ToHandle(file))) {
        RaiseLastOsError();
    }
}

// The handle is one thread's own, so placing its read point and reading
// from there is a read at `offset`.
std::size_t ReadAt(FileHandle file, std::span<std::uint8_t> buffer, std::int64_t offset) {
    LARGE_INTEGER where{};
    where.QuadPart = offset;
    if (!SetFilePointerEx(ToHandle(file), where, nullptr, FILE_BEGIN)) {
        RaiseLastOsError();
    }
    return ReadInto(file, buffer);
}

}  // namespace platform::native
