#include "platform/posix/LongPaths.h"

#include <fcntl.h>
#include <limits.h>
#include <unistd.h>

#include <cerrno>

namespace platform::posix {
namespace {

// Each part handed to the system stays well inside its limit.
constexpr std::size_t kLongestPart = PATH_MAX / 2;

// Splits `path` at a separator no further than kLongestPart from `from`;
// answers where the next part starts (path.size() when this is the last).
std::size_t PartEnd(const std::string& path, std::size_t from) {
    if (path.size() - from <= kLongestPart) {
        return path.size();
    }
    const std::size_t slash = path.rfind('/', from + kLongestPart);
    return slash == std::string::npos || slash < from ? std::string::npos : slash + 1;
}

}  // namespace

void CloseKeepingErrno(int descriptor) {
    if (descriptor >= 0) {
        const int saved = errno;
        ::close(descriptor);  // a folder opened only to be passed through loses nothing
        errno = saved;
    }
}

int OpenAnyLength(const std::string& path, int flags) {
    if (path.size() < kLongestPart) {
        return ::open(path.c_str(), flags);
    }
    int folder = AT_FDCWD;
    for (std::size_t from = 0;;) {
        const std::size_t end = PartEnd(path, from);
        if (end == std::string::npos) {
            CloseKeepingErrno(folder);
            errno = ENAMETOOLONG;  // one name longer than any file system takes
            return -1;
        }
        const std::string part = path.substr(from, end - from);
        const bool last = end == path.size();
        const int next =
            ::openat(folder, part.c_str(), last ? flags : O_PATH | O_DIRECTORY | O_CLOEXEC);
        CloseKeepingErrno(folder);
        if (next < 0 || last) {
            return next;
        }
        folder = next;
        from = end;
    }
}

int OpenParent(const std::string& path, std::string& last) {
    const std::size_t slash = path.find_last_of('/', path.size() > 1 ? path.size() - 2 : 0);
    if (slash == std::string::npos) {
        last = path;
        return AT_FDCWD;
    }
    last = path.substr(slash + 1);
    return OpenAnyLength(path.substr(0, slash + 1), O_PATH | O_DIRECTORY | O_CLOEXEC);
}

}  // namespace platform::posix
