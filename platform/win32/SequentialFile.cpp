#include "platform/SequentialFile.h"

#include <windows.h>

#include <algorithm>

#include "platform/Application.h"
#include "platform/Folders.h"
#include "platform/OsError.h"
#include "platform/RuntimeError.h"
#include "platform/win32/DeviceNames.h"
#include "platform/win32/SystemReads.h"
#include "platform/win32/TextConversion.h"
#include "platform/win32/Wow64RedirectionOff.h"

namespace platform {
namespace {

// Other programs may go on reading, writing and renaming the file, as
// they may while the *sum tools read it.
constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

HANDLE ToHandle(native::FileHandle handle) {
    return reinterpret_cast<HANDLE>(handle);
}

// ReadFile takes at most a DWORD per call.
DWORD ChunkOf(std::span<std::uint8_t> buffer) {
    return static_cast<DWORD>(std::min<std::size_t>(buffer.size(), 1u << 30));
}

// The end of a pipe whose writer has gone reads as the end of the input.
std::size_t Finish(BOOL ok, DWORD got) {
    if (ok) {
        return got;
    }
    const DWORD error = GetLastError();
    if (error == ERROR_BROKEN_PIPE || error == ERROR_HANDLE_EOF) {
        return 0;
    }
    RaiseOsErrorWithMessage(error);
}

// A name that opens a character device (COM1, aux.txt, CON) is refused,
// as a directory is.
[[noreturn]] void RefuseDevice() {
    RaiseError(errors::DeviceUnavailable, ExecutableName(), "Is a character device: not read");
}

std::int64_t SizeOf(HANDLE file) {
    LARGE_INTEGER size{};
    if (GetFileType(file) != FILE_TYPE_DISK || !GetFileSizeEx(file, &size)) {
        return -1;
    }
    return size.QuadPart;
}

}  // namespace

// Opening never waits on Windows: a pipe's open does not wait for data.
SequentialFile SequentialFile::OpenWithoutWaiting(const std::string& path) {
    return Open(path);
}

// The same volume and the same file on it, as the system identifies files.
bool SequentialFile::IsStandardOutput() const {
    const HANDLE output = GetStdHandle(STD_OUTPUT_HANDLE);
    if (output == INVALID_HANDLE_VALUE || output == nullptr ||
        GetFileType(output) != FILE_TYPE_DISK) {
        return false;
    }
    BY_HANDLE_FILE_INFORMATION written{};
    BY_HANDLE_FILE_INFORMATION self{};
    return GetFileInformationByHandle(output, &written) &&
           GetFileInformationByHandle(ToHandle(handle_), &self) &&
           written.dwVolumeSerialNumber == self.dwVolumeSerialNumber &&
           written.nFileIndexHigh == self.nFileIndexHigh &&
           written.nFileIndexLow == self.nFileIndexLow;
}

SequentialFile SequentialFile::Open(const std::string& path) {
    if (NamesADevice(ToUtf16(path))) {
        RefuseDevice();
    }
    // Resolved as the system resolves names, then opened in the literal
    // form, which no length limit stops; a walked name is literal already.
    const std::wstring name = ToUtf16(WalkRoot(path));
    const HANDLE file = [&] {
        const Wow64RedirectionOff namesAsTheyAre;
        return CreateFileW(name.c_str(), GENERIC_READ, kShareAll, nullptr, OPEN_EXISTING,
                           FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    }();
    if (file == INVALID_HANDLE_VALUE) {
        RaiseOsErrorWithMessage(GetLastError());
    }
    SequentialFile opened(reinterpret_cast<native::FileHandle>(file), true, SizeOf(file));
    if (GetFileType(file) == FILE_TYPE_CHAR) {
        RefuseDevice();  // closed as `opened` goes
    }
    return opened;
}

// The new handle names the file already open, whatever has since been done
// to its name, so no redirection scope is needed.
// Sharing everything asks nothing of the file that the first handle does
// not already settle: while that handle is open, what it refuses to share
// stays refused to others.
SequentialFile SequentialFile::AnotherReaderOf(native::FileHandle first, std::int64_t sizeHint) {
    const HANDLE file =
        ReOpenFile(ToHandle(first), GENERIC_READ, kShareAll, FILE_FLAG_SEQUENTIAL_SCAN);
    if (file == INVALID_HANDLE_VALUE) {
        RaiseOsErrorWithMessage(GetLastError());
    }
    return SequentialFile(reinterpret_cast<native::FileHandle>(file), true, sizeHint);
}

SequentialFile SequentialFile::StandardInput() {
    const HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
    if (input == INVALID_HANDLE_VALUE || input == nullptr) {
        RaiseOsErrorWithMessage(input == nullptr ? ERROR_INVALID_HANDLE : GetLastError());
    }
    return SequentialFile(reinterpret_cast<native::FileHandle>(input), false, SizeOf(input));
}

SequentialFile::~SequentialFile() {
    if (owned_) {
        CloseHandle(ToHandle(handle_));  // read-only: a failed close loses nothing
    }
}

std::size_t SequentialFile::Read(std::span<std::uint8_t> buffer) {
    DWORD got = 0;
    const BOOL ok = native::CurrentSystemReads().readFile(ToHandle(handle_), buffer.data(),
                                                          ChunkOf(buffer), &got, nullptr);
    return Finish(ok, got);
}

// On a handle opened for synchronous reading, the offset in the record says
// where to read; the read point moves too, so a reader uses ReadAt or Read,
// not both. A read may place fewer bytes than asked for without the file
// having ended (and one read takes at most a DWORD); only 0 is the end.
std::size_t SequentialFile::ReadAt(std::span<std::uint8_t> buffer, std::int64_t offset) {
    std::size_t filled = 0;
    while (filled < buffer.size()) {
        const std::uint64_t at = static_cast<std::uint64_t>(offset) + filled;
        OVERLAPPED where{};
        where.Offset = static_cast<DWORD>(at);
        where.OffsetHigh = static_cast<DWORD>(at >> 32);
        const std::span<std::uint8_t> rest = buffer.subspan(filled);
        DWORD got = 0;
        const BOOL ok = native::CurrentSystemReads().readFile(ToHandle(handle_), rest.data(),
                                                              ChunkOf(rest), &got, &where);
        const std::size_t placed = Finish(ok, got);
        if (placed == 0) {
            break;
        }
        filled += placed;
    }
    return filled;
}

}  // namespace platform
