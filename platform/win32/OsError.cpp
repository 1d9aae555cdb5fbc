#include "platform/OsError.h"

#include <windows.h>

#include <algorithm>
#include <array>

#include "platform/RuntimeError.h"
#include "platform/win32/TextConversion.h"

namespace platform {
namespace {

struct Mapping {
    DWORD osCode;
    std::int32_t runtimeNumber;
};

// ERROR_NO_SUCH_DEVICE, which mingw-w64's headers lack.
constexpr DWORD kNoSuchDevice = 433;

constexpr std::array kMappings{
    Mapping{ERROR_FILE_NOT_FOUND, errors::FileNotFound},
    Mapping{ERROR_PATH_NOT_FOUND, errors::PathNotFound},
    Mapping{ERROR_DIRECTORY, errors::PathNotFound},
    Mapping{ERROR_TOO_MANY_OPEN_FILES, errors::TooManyFiles},
    Mapping{ERROR_ACCESS_DENIED, errors::PermissionDenied},
    Mapping{ERROR_SHARING_VIOLATION, errors::PermissionDenied},
    Mapping{ERROR_LOCK_VIOLATION, errors::PermissionDenied},
    Mapping{ERROR_WRITE_PROTECT, errors::PermissionDenied},
    Mapping{ERROR_INVALID_HANDLE, errors::BadFileNameOrNumber},
    Mapping{ERROR_INVALID_NAME, errors::BadFileNameOrNumber},
    Mapping{ERROR_BAD_PATHNAME, errors::BadFileNameOrNumber},
    Mapping{ERROR_FILENAME_EXCED_RANGE, errors::BadFileNameOrNumber},
    Mapping{kNoSuchDevice, errors::BadFileNameOrNumber},  // a device's name, not a file's
    Mapping{ERROR_NOT_ENOUGH_MEMORY, errors::OutOfMemory},
    Mapping{ERROR_OUTOFMEMORY, errors::OutOfMemory},
    Mapping{ERROR_INVALID_DRIVE, errors::DeviceUnavailable},
    Mapping{ERROR_BAD_UNIT, errors::DeviceUnavailable},
    Mapping{ERROR_DEV_NOT_EXIST, errors::DeviceUnavailable},
    Mapping{ERROR_BAD_NETPATH, errors::DeviceUnavailable},
    Mapping{ERROR_BAD_NET_NAME, errors::DeviceUnavailable},
    Mapping{ERROR_NOT_READY, errors::DiskNotReady},
    Mapping{ERROR_HANDLE_EOF, errors::InputPastEndOfFile},
    Mapping{ERROR_HANDLE_DISK_FULL, errors::DiskFull},
    Mapping{ERROR_DISK_FULL, errors::DiskFull},
    Mapping{ERROR_CRC, errors::DeviceIoError},
    Mapping{ERROR_READ_FAULT, errors::DeviceIoError},
    Mapping{ERROR_GEN_FAILURE, errors::DeviceIoError},
    Mapping{ERROR_IO_DEVICE, errors::DeviceIoError},
    Mapping{ERROR_FILE_EXISTS, errors::FileAlreadyExists},
    Mapping{ERROR_ALREADY_EXISTS, errors::FileAlreadyExists},
    Mapping{ERROR_INVALID_PARAMETER, errors::InvalidArgument},
};

}  // namespace

std::int32_t RuntimeNumberForOsError(unsigned long osCode) {
    const auto found = std::find_if(kMappings.begin(), kMappings.end(),
                                    [osCode](const Mapping& m) { return m.osCode == osCode; });
    return found != kMappings.end() ? found->runtimeNumber : errors::PathFileAccessError;
}

std::string SystemMessage(unsigned long osCode) {
    wchar_t* text = nullptr;  // allocated by the system, freed with LocalFree
    const DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, osCode, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    if (length == 0) {
        return "Error " + std::to_string(osCode);
    }
    std::wstring message(text, length);
    LocalFree(text);
    while (!message.empty() &&
           (message.back() == L'\n' || message.back() == L'\r' || message.back() == L' ')) {
        message.pop_back();
    }
    return FromUtf16(message);
}

void RaiseLastOsError() {
    RaiseOsError(GetLastError());
}

}  // namespace platform
