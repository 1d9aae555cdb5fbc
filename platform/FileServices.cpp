#include "platform/FileServices.h"

#include <array>

#include "platform/NativeFile.h"
#include "platform/RuntimeError.h"

namespace platform {
namespace {

struct FileSlot {
    bool open = false;
    native::FileHandle handle = 0;
};

// The runtime's table of numbered files. The system runs on one thread
// (the user-interface thread), so the table needs no lock.
std::array<FileSlot, kMaxFileNumber + 1>& FileTable() {
    static std::array<FileSlot, kMaxFileNumber + 1> table;
    return table;
}

bool IsValidNumber(std::int16_t fileNumber) {
    return fileNumber >= 1 && fileNumber <= kMaxFileNumber;
}

FileSlot& OpenSlot(std::int16_t fileNumber) {
    if (!IsValidNumber(fileNumber) || !FileTable()[fileNumber].open) {
        RaiseRuntimeError(errors::BadFileNameOrNumber);
    }
    return FileTable()[fileNumber];
}

}  // namespace

std::string FindNormalFile(const std::string& pattern) {
    return pattern.empty() ? std::string() : native::FindNormalFile(pattern);
}

std::int16_t FreeFile() {
    for (std::int16_t number = 1; number <= kMaxFileNumber; ++number) {
        if (!FileTable()[number].open) {
            return number;
        }
    }
    return 0;
}

void OpenBinaryRead(std::int16_t fileNumber, const std::string& path) {
    if (!IsValidNumber(fileNumber)) {
        RaiseRuntimeError(errors::BadFileNameOrNumber);
    }
    FileSlot& slot = FileTable()[fileNumber];
    if (slot.open) {
        RaiseRuntimeError(errors::FileAlreadyOpen);
    }
    if (path.empty()) {
        RaiseRuntimeError(errors::BadFileNameOrNumber);
    }
    slot.handle = native::OpenForSequentialRead(path);
    slot.open = true;
}

std::int64_t LengthOfFile(std::int16_t fileNumber) {
    return native::FileLength(OpenSlot(fileNumber).handle);
}

std::size_t ReadFromFile(std::int16_t fileNumber, std::span<std::uint8_t> buffer) {
    return native::ReadInto(OpenSlot(fileNumber).handle, buffer);
}

void CloseFile(std::int16_t fileNumber) {
    if (!IsValidNumber(fileNumber) || !FileTable()[fileNumber].open) {
        return;
    }
    FileSlot& slot = FileTable()[fileNumber];
    // The number is free again even if the system reports a failed close:
    // the handle is gone either way.
    slot.open = false;
    native::Close(slot.handle);
}

}  // namespace platform
