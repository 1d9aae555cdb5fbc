#pragma once
// What each operating system provides to the file services and the
// platform's own readers. Implemented in win32/ and posix/; called only inside
// platform/.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace platform::native {

using FileHandle = std::intptr_t;

// See FindNormalFile; `pattern` is not empty.
std::string FindNormalFile(const std::string& pattern);

FileHandle OpenForSequentialRead(const std::string& path);
std::int64_t FileLength(FileHandle file);
std::size_t ReadInto(FileHandle file, std::span<std::uint8_t> buffer);
void Close(FileHandle file);

// Fills `buffer` from `offset` until full or the end; the handle is the
// calling thread's own.
std::size_t ReadAt(FileHandle file, std::span<std::uint8_t> buffer, std::int64_t offset);

}  // namespace platform::native
