#include "platform/Folders.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/posix/LongPaths.h"

namespace platform {
namespace {

std::error_code LastError() {
    return {errno, std::generic_category()};
}

EntryKind KindOf(mode_t mode) {
    if (S_ISREG(mode)) {
        return EntryKind::File;
    }
    if (S_ISDIR(mode)) {
        return EntryKind::Folder;
    }
    return S_ISLNK(mode) ? EntryKind::Link : EntryKind::Other;
}

EntryKind KindOf(unsigned char type) {
    switch (type) {
        case DT_REG:
            return EntryKind::File;
        case DT_DIR:
            return EntryKind::Folder;
        case DT_LNK:
            return EntryKind::Link;
        case DT_UNKNOWN:
            return EntryKind::Unknown;
        default:
            return EntryKind::Other;
    }
}

FileId IdOf(const struct stat& info) {
    return {static_cast<std::uint64_t>(info.st_dev), static_cast<std::uint64_t>(info.st_ino)};
}

// stat or lstat of a name of any length.
bool Stat(const std::string& path, bool followLinks, struct stat& info) {
    const int flags = followLinks ? 0 : AT_SYMLINK_NOFOLLOW;
    std::string last;
    const int folder = posix::OpenParent(path, last);
    if (folder == -1) {
        return false;
    }
    const bool ok = fstatat(folder, last.c_str(), &info, flags) == 0;
    posix::CloseKeepingErrno(folder);
    return ok;
}

}  // namespace

void ListFolderEach(const std::string& path, const FileId* expected, std::error_code& error,
                    const std::function<void(std::string_view name, EntryKind kind)>& each) {
    error.clear();
    const int descriptor = posix::OpenAnyLength(path, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0) {
        error = LastError();
        return;
    }
    struct stat info {};
    if (expected != nullptr && (fstat(descriptor, &info) != 0 || !(IdOf(info) == *expected))) {
        ::close(descriptor);
        error = std::make_error_code(std::errc::no_such_file_or_directory);
        return;
    }
    DIR* folder = fdopendir(descriptor);
    if (folder == nullptr) {
        error = LastError();
        ::close(descriptor);
        return;
    }
    struct Closed {  // also when `each` raises
        DIR* folder;
        ~Closed() { closedir(folder); }  // closes the descriptor too
    } closed{folder};
    for (;;) {
        errno = 0;
        const dirent* entry = readdir(folder);
        if (entry == nullptr) {
            if (errno != 0) {
                error = LastError();
            }
            break;
        }
        if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0) {
            each(entry->d_name, KindOf(entry->d_type));
        }
    }
}

Facts LookAt(const std::string& path, bool followLinks, std::error_code& error) {
    error.clear();
    struct stat info {};
    if (!Stat(path, followLinks, info)) {
        error = LastError();
        return {};
    }
    return {KindOf(info.st_mode), IdOf(info)};
}

std::string WalkRoot(const std::string& name) {
    return name;
}

std::string EntryPath(const std::string& folder, const std::string& entry) {
    if (folder.empty() || folder.back() == '/') {
        return folder + entry;
    }
    return folder + '/' + entry;
}

}  // namespace platform
