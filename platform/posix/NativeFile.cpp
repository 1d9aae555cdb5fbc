#include "platform/NativeFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/OsError.h"
#include "platform/RuntimeError.h"
#include "platform/posix/SystemReads.h"

namespace platform::native {
namespace {

struct SplitPath {
    std::string directory;
    std::string name;
};

SplitPath Split(const std::string& path) {
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos) {
        return {".", path};
    }
    return {slash == 0 ? "/" : path.substr(0, slash), path.substr(slash + 1)};
}

bool IsNormalFileName(const std::string& name) {
    return !name.empty() && name.front() != '.';
}

// A missing directory on the way to the name is "path not found", not
// "file not found": the look-up itself could not run.
[[noreturn]] void RaiseDirectoryError(int error) {
    if (error == ENOENT || error == ENOTDIR) {
        RaiseRuntimeError(errors::PathNotFound);
    }
    RaiseOsError(static_cast<unsigned long>(error));
}

// Opens `path` without waiting for anything (a FIFO without a writer, a
// device that waits for a caller); answers the descriptor, or -1 with errno
// set.
int OpenWithoutBlocking(const std::string& path, int access) {
    return open(path.c_str(), access | O_NONBLOCK | O_CLOEXEC);
}

// Enough access to read a file's type: none at all where the system offers
// that (the file need not be readable to be found).
#ifdef O_PATH
constexpr int kTypeOnly = O_PATH;
#else
constexpr int kTypeOnly = O_RDONLY;
#endif

// Fills `buffer` by calls of `readSome(rest, filled)` until it is full or a
// call finds the end; answers the bytes placed. Interrupted calls are made
// again.
template <typename ReadSome>
std::size_t Fill(std::span<std::uint8_t> buffer, const ReadSome& readSome) {
    std::size_t filled = 0;
    while (filled < buffer.size()) {
        const ssize_t got = readSome(buffer.subspan(filled), filled);
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            RaiseLastOsError();
        }
        if (got == 0) {
            break;
        }
        filled += static_cast<std::size_t>(got);
    }
    return filled;
}

}  // namespace

// POSIX names are taken literally: "*" and "?" are characters like any
// other. The name's type is read from what opening it gives, so the test
// and the open that follows see the same kind of file.
std::string FindNormalFile(const std::string& pattern) {
    const SplitPath parts = Split(pattern);
    if (parts.name.empty()) {
        return {};
    }
    const int probe = OpenWithoutBlocking(pattern, kTypeOnly);
    if (probe < 0) {
        const int error = errno;
        if (error != ENOENT) {
            RaiseDirectoryError(error);
        }
        struct stat directory {};
        if (stat(parts.directory.c_str(), &directory) != 0) {
            RaiseDirectoryError(errno);
        }
        if (!S_ISDIR(directory.st_mode)) {
            RaiseDirectoryError(ENOTDIR);
        }
        return {};
    }
    struct stat info {};
    const bool regular = fstat(probe, &info) == 0 && S_ISREG(info.st_mode);
    ::close(probe);
    return regular && IsNormalFileName(parts.name) ? parts.name : std::string();
}

// Opened without blocking and typed by the descriptor itself: anything but
// a regular file (a FIFO, a device, a directory put there since the look-up)
// is refused as no normal file, never read.
FileHandle OpenForSequentialRead(const std::string& path) {
    const int file = OpenWithoutBlocking(path, O_RDONLY);
    if (file < 0) {
        RaiseLastOsError();
    }
    struct stat info {};
    if (fstat(file, &info) != 0) {
        const int error = errno;
        ::close(file);
        RaiseOsError(static_cast<unsigned long>(error));
    }
    if (!S_ISREG(info.st_mode)) {
        ::close(file);
        RaiseRuntimeError(S_ISDIR(info.st_mode) ? errors::PathFileAccessError
                                                : errors::FileNotFound);
    }
    // Reads of a regular file never wait; the flag only kept the open from
    // waiting. A hint for the page cache's read-ahead follows: a refusal
    // changes nothing about what is read.
    (void)fcntl(file, F_SETFL, fcntl(file, F_GETFL) & ~O_NONBLOCK);
    (void)posix_fadvise(file, 0, 0, POSIX_FADV_SEQUENTIAL);
    return file;
}

std::int64_t FileLength(FileHandle file) {
    struct stat info {};
    if (fstat(static_cast<int>(file), &info) != 0) {
        RaiseLastOsError();
    }
    return static_cast<std::int64_t>(info.st_size);
}

std::size_t ReadInto(FileHandle file, std::span<std::uint8_t> buffer) {
    return Fill(buffer, [file](std::span<std::uint8_t> rest, std::size_t) {
        return CurrentSystemReads().read(static_cast<int>(file), rest.data(), rest.size());
    });
}

std::size_t ReadAt(FileHandle file, std::span<std::uint8_t> buffer, std::int64_t offset) {
    return Fill(buffer, [file, offset](std::span<std::uint8_t> rest, std::size_t filled) {
        return CurrentSystemReads().pread(static_cast<int>(file), rest.data(), rest.size(),
                                          static_cast<off_t>(offset) + static_cast<off_t>(filled));
    });
}

void Close(FileHandle file) {
    if (::close(static_cast<int>(file)) != 0 && errno != EINTR) {
        RaiseLastOsError();
    }
}

}  // namespace platform::native
