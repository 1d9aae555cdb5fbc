#include "platform/FileServices.h"

#include <array>
#include <mutex>

#include "platform/NativeFile.h"
#include "platform/RuntimeError.h"

namespace platform {
namespace {

struct FileSlot {
    bool open = false;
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

std::int16_t FreeFile() {
    const std::lock_guard hold(TableLock());
    for (std::int16_t number = 1; number <= kMaxFileNumber; ++number) {
        if (!FileTable()[number].open) {
            return number;
        }
    }
    return 0;
}

void OpenBinaryRead(std::int16_t fileNumber, const std::string& path) {
    if (!IsValidNumber(fileNumber) || path.empty()) {
        RaiseRuntimeError(errors::BadFileNameOrNumber);
    }
    {
        const std::lock_guard hold(TableLock());
        if (FileTable()[fileNumber].open) {
            RaiseRuntimeError(errors::FileAlreadyOpen);
        }
    }
    // Opening may take long (a network share): outside the lock.
    const native::FileHandle handle = native::OpenForSequentialRead(path);
    const std::lock_guard hold(TableLock());
    FileSlot& slot = FileTable()[fileNumber];
    if (slot.open) {  // another thread took the number meanwhile
        native::Close(handle);
        RaiseRuntimeError(errors::FileAlreadyOpen);
    }
    slot = {true, handle};
}

std::int64_t LengthOfFile(std::int16_t fileNumber) {
    return native::FileLength(OpenHandle(fileNumber));
}

std::size_t ReadFromFile(std::int16_t fileNumber, std::span<std::uint8_t> buffer) {
    return native::ReadInto(OpenHandle(fileNumber), buffer);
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
