#pragma once
// The runtime's file services: a directory look-up, numbered files opened
// for binary reading, their length, sequential reads and close. Files are
// known by number (1 to 255), as the runtime's file statements know them.
// Every failure raises a RuntimeError whose source is the application.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace platform {

// Looks `pattern` up among normal files and answers the name (without
// directory) of the first match, or empty text when nothing matches.
// `pattern` may hold the wildcards * and ?. Directories and files marked
// hidden or system never match; on POSIX a name beginning with a dot counts
// as hidden and there is no system mark. Empty text matches nothing.
// A look-up that cannot run (a missing directory, a device that is not
// ready) raises that error.
std::string FindNormalFile(const std::string& pattern);

// The lowest file number not in use, or 0 when all are taken.
std::int16_t FreeFile();

// Opens `path` under `fileNumber` for binary reading. Other openers may read
// the file but not write it while it stays open: on Windows through the
// sharing mode. POSIX has no sharing modes and its advisory locks bind only
// writers that ask for them, so there other writers are not held off; the
// reader notices a file that shrinks under it (see ReadFromFile's callers).
// The file is read from its first byte, and the system is told that it will
// be read sequentially.
void OpenBinaryRead(std::int16_t fileNumber, const std::string& path);

// Takes the lowest free file number and opens `path` under it, as
// FreeFile and OpenBinaryRead do, in one step: no other thread can take the
// number in between. Answers the number; TooManyFiles (67) when none is free.
std::int16_t OpenBinaryReadOnFreeNumber(const std::string& path);

// Whether another program may write (and so shrink) a file while
// OpenBinaryRead holds it open.
#ifdef _WIN32
inline constexpr bool kOpenFilesMayShrink = false;
#else
inline constexpr bool kOpenFilesMayShrink = true;
#endif

// The length in bytes of the file open under `fileNumber`.
std::int64_t LengthOfFile(std::int16_t fileNumber);

// Reads from the file's current read point until `buffer` is full or the
// file ends; answers the number of bytes placed at the front of `buffer`.
std::size_t ReadFromFile(std::int16_t fileNumber, std::span<std::uint8_t> buffer);

// Fills `buffer` with the bytes from `offset` of the file open under
// `fileNumber` until it is full or the file ends; answers the bytes placed.
// The read point may move (on Windows it does): for a reader that reads the
// number's file by position only.
std::size_t ReadFromFileAt(std::int16_t fileNumber, std::span<std::uint8_t> buffer,
                           std::int64_t offset);

// Closes the file open under `fileNumber`. Closing a number that is not open
// does nothing, as the runtime's close statement does.
void CloseFile(std::int16_t fileNumber);

// The system's handle of the file open under `fileNumber` (BadFileNameOrNumber (52) if
// none is), for the platform's own readers; it stays the number's.
std::intptr_t SystemHandleOf(std::int16_t fileNumber);

// The highest file number the runtime hands out.
inline constexpr std::int16_t kMaxFileNumber = 255;

}  // namespace platform
