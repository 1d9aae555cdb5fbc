#include "platform/NativeFile.h"

#include <dirent.h>
#include <fcntl.h>
#include <fnmatch.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/OsError.h"
#include "platform/RuntimeError.h"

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

bool HasWildcards(const std::string& name) {
    return name.find_first_of("*?") != std::string::npos;
}

// Only * and ? are wildcards, as on Windows: every other character,
// brackets included, matches itself.
std::string ToFnmatchPattern(const std::string& name) {
    std::string pattern;
    for (const char c : name) {
        if (c == '[' || c == ']' || c == '\\') {
            pattern += '\\';
        }
        pattern += c;
    }
    return pattern;
}

bool IsNormalFileName(const std::string& name) {
    return !name.empty() && name.front() != '.';
}

bool IsRegularFile(int directory, const char* name) {
    struct stat info {};
    return fstatat(directory, name, &info, 0) == 0 && S_ISREG(info.st_mode);
}

// A missing directory on the way to the name is "path not found", not
// "file not found": the look-up itself could not run.
[[noreturn]] void RaiseDirectoryError(int error) {
    if (error == ENOENT || error == ENOTDIR) {
        RaiseRuntimeError(errors::PathNotFound);
    }
    RaiseOsError(static_cast<unsigned long>(error));
}

std::string FindExactName(const SplitPath& parts, const std::string& path) {
    struct stat info {};
    if (stat(path.c_str(), &info) == 0) {
        return S_ISREG(info.st_mode) && IsNormalFileName(parts.name) ? parts.name : std::string();
    }
    const int error = errno;
    if (error == ENOENT) {
        struct stat directoryInfo {};
        if (stat(parts.directory.c_str(), &directoryInfo) != 0) {
            RaiseDirectoryError(errno);
        }
        if (!S_ISDIR(directoryInfo.st_mode)) {
            RaiseDirectoryError(ENOTDIR);
        }
        return {};
    }
    RaiseDirectoryError(error);
}

std::string FindPattern(const SplitPath& parts) {
    DIR* directory = opendir(parts.directory.c_str());
    if (directory == nullptr) {
        RaiseDirectoryError(errno);
    }
    const std::string pattern = ToFnmatchPattern(parts.name);
    std::string found;
    while (const dirent* entry = readdir(directory)) {
        const std::string name = entry->d_name;
        if (IsNormalFileName(name) && fnmatch(pattern.c_str(), name.c_str(), 0) == 0 &&
            IsRegularFile(dirfd(directory), name.c_str())) {
            found = name;
            break;
        }
    }
    closedir(directory);
    return found;
}

}  // namespace

std::string FindNormalFile(const std::string& pattern) {
    const SplitPath parts = Split(pattern);
    if (parts.name.empty()) {
        return {};
    }
    return HasWildcards(parts.name) ? FindPattern(parts) : FindExactName(parts, pattern);
}

FileHandle OpenForSequentialRead(const std::string& path) {
    const int file = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (file < 0) {
        RaiseLastOsError();
    }
    struct stat info {};
    if (fstat(file, &info) != 0 || S_ISDIR(info.st_mode)) {
        const int error = S_ISDIR(info.st_mode) ? EISDIR : errno;
        ::close(file);
        RaiseOsError(static_cast<unsigned long>(error));
    }
    // Only a hint for the page cache's read-ahead: a refusal changes nothing
    // about what is read.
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
    std::size_t filled = 0;
    while (filled < buffer.size()) {
        const ssize_t got =
            ::read(static_cast<int>(file), buffer.data() + filled, buffer.size() - filled);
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

void Close(FileHandle file) {
    if (::close(static_cast<int>(file)) != 0 && errno != EINTR) {
        RaiseLastOsError();
    }
}

}  // namespace platform::native
