#include "platform/FileServices.h"

#include <array>
#include <mutex>

#include "platform/NativeFile.h"
#include "platform/RuntimeError.h"

namespace platform {
namespace {

struct FileSlot {
    bool open = false;
    bool opening = false;  // taken by an open still under way
    native::FileHandle handle = 0;
};

// The runtime's table of numbered files. A check may run on a worker
// thread while the window's thread goes on, so every change of a slot and
// every look-up holds the table's lock; reading and closing happen outside
// it, on a handle the caller's number alone owns.
std::array<FileSlot, kMaxFileNumber + 1>& FileTable() {
    static std::array<FileSlot, kMaxFileNumber + 1> table;
    return table;
}

std::mutex& TableLock() {
    static std::mutex lock;
    return lock;
}

bool IsValidNumber(std::int16_t fileNumber) {
    return fileNumber >= 1 && fileNumber <= kMaxFileNumber;
}

native::FileHandle OpenHandle(std::int16_t fileNumber) {
    const std::lock_guard hold(TableLock());
    if (!IsValidNumber(fileNumber) || !FileTable()[fileNumber].open) {
        RaiseRuntimeError(errors::BadFileNameOrNumber);
    }
    return FileTable()[fileNumber].handle;
}

}  // namespace

std::string FindNormalFile(const std::string& pattern) {
    return pattern.empty() ? std::string() : native::FindNormalFile(pattern);
}

namespace {

std::int16_t FreeNumberLocked() {
    for (std::int16_t number = 1; number <= kMaxFileNumber; ++number) {
        if (!FileTable()[number].open && !FileTable()[number].opening) {
            return number;
        }
    }
    return 0;
}

// Opens `path` under `fileNumber`, which the caller has marked as being
// opened. Opening may take long (a network share): outside the lock.
void OpenReserved(std::int16_t fileNumber, const std::string& path) {
    native::FileHandle handle{};
    try {
        handle = native::OpenForSequentialRead(path);
    } catch (...) {
        const std::lock_guard hold(TableLock());
        FileTable()[fileNumber].opening = false;
        throw;
    }
    const std::lock_guard hold(TableLock());
    FileTable()[fileNumber] = {true, false, handle};
}

}  // namespace

std::int16_t FreeFile() {
    const std::lock_guard hold(TableLock());
    return FreeNumberLocked();
}

void OpenBinaryRead(std::int16_t fileNumber, const std::string& path) {
    if (!IsValidNumber(fileNumber) || path.empty()) {
        RaiseRuntimeError(errors::BadFileNameOrNumber);
    }
    {
        const std::lock_guard hold(TableLock());
        FileSlot& slot = FileTable()[fileNumber];
        if (slot.open || slot.opening) {
            RaiseRuntimeError(errors::FileAlreadyOpen);
        }
        slot.opening = true;
    }
    OpenReserved(fileNumber, path);
}

std::int16_t OpenBinaryReadOnFreeNumber(const std::string& path) {
    if (path.empty()) {
        RaiseRuntimeError(errors::BadFileNameOrNumber);
    }
    std::int16_t number = 0;
    {
        const std::lock_guard hold(TableLock());
        number = FreeNumberLocked();
        if (number == 0) {
            RaiseRuntimeError(errors::TooManyFiles);
        }
        FileTable()[number].opening = true;
    }
    OpenReserved(number, path);
    return number;
}

std::int64_t LengthOfFile(std::int16_t fileNumber) {
    return native::FileLength(OpenHandle(fileNumber));
}

std::size_t ReadFromFile(std::int16_t fileNumber, std::span<std::uint8_t> buffer) {
    return native::ReadInto(OpenHandle(fileNumber), buffer);
}

std::size_t ReadFromFileAt(std::int16_t fileNumber, std::span<std::uint8_t> buffer,
                           std::int64_t offset) {
    return native::ReadAt(OpenHandle(fileNumber), buffer, offset);
}

std::intptr_t SystemHandleOf(std::int16_t fileNumber) {
    return OpenHandle(fileNumber);
}

void CloseFile(std::int16_t fileNumber) {
    native::FileHandle handle{};
    {
        const std::lock_guard hold(TableLock());
        if (!IsValidNumber(fileNumber) || !FileTable()[fileNumber].open) {
            return;
        }
        // The number is free again even if the system reports a failed
        // close: the handle is gone either way.
        FileTable()[fileNumber].open = false;
        handle = FileTable()[fileNumber].handle;
    }
    native::Close(handle);
}

}  // namespace platform
