#include "platform/SequentialFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/OsError.h"
#include "platform/posix/LongPaths.h"
#include "platform/posix/SystemReads.h"

namespace platform {
namespace {

// Smaller files are read in one or two calls: telling the system costs a
// call of its own and gains nothing.
constexpr std::int64_t kWorthAHint = std::int64_t{1} << 20;

int Descriptor(native::FileHandle handle) {
    return static_cast<int>(handle);
}

// The size of a regular file, -1 for anything else; raises when the
// descriptor cannot be asked (standard input closed) or is a directory.
std::int64_t SizeOf(int descriptor) {
    struct stat info {};
    if (fstat(descriptor, &info) != 0) {
        RaiseOsErrorWithMessage(static_cast<unsigned long>(errno));
    }
    if (S_ISDIR(info.st_mode)) {
        RaiseOsErrorWithMessage(EISDIR);
    }
    return S_ISREG(info.st_mode) ? static_cast<std::int64_t>(info.st_size) : -1;
}

}  // namespace

SequentialFile SequentialFile::Open(const std::string& path) {
    return OpenWith(path, O_RDONLY | O_CLOEXEC);
}

// Once open, the descriptor blocks again: a FIFO opened this way is read
// only by a caller that chose to, and a regular file never waits anyway.
SequentialFile SequentialFile::OpenWithoutWaiting(const std::string& path) {
    SequentialFile file = OpenWith(path, O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    const int descriptor = Descriptor(file.handle_);
    (void)fcntl(descriptor, F_SETFL, fcntl(descriptor, F_GETFL) & ~O_NONBLOCK);
    return file;
}

SequentialFile SequentialFile::OpenWith(const std::string& path, int flags) {
    const int descriptor = posix::OpenAnyLength(path, flags);
    if (descriptor < 0) {
        RaiseOsErrorWithMessage(static_cast<unsigned long>(errno));
    }
    SequentialFile file(descriptor, true, -1);  // closes the descriptor if the next step raises
    file.sizeHint_ = SizeOf(descriptor);
    if (file.sizeHint_ >= kWorthAHint) {
        // A hint for the page cache's read-ahead; a refusal changes nothing.
        (void)posix_fadvise(descriptor, 0, 0, POSIX_FADV_SEQUENTIAL);
    }
    return file;
}

// A descriptor of its own on the same open file: ReadAt never moves the
// shared read point, so the two readers do not disturb each other.
SequentialFile SequentialFile::AnotherReaderOf(native::FileHandle file, std::int64_t sizeHint) {
    const int descriptor = fcntl(Descriptor(file), F_DUPFD_CLOEXEC, 0);
    if (descriptor < 0) {
        RaiseOsErrorWithMessage(static_cast<unsigned long>(errno));
    }
    return SequentialFile(descriptor, true, sizeHint);
}

// Where standard output was closed, this file's open may have taken its
// number: then nothing is written to it (writes to a read-only descriptor
// fail), and it is not the output.
bool SequentialFile::IsStandardOutput() const {
    struct stat output {};
    struct stat self {};
    return Descriptor(handle_) != STDOUT_FILENO && fstat(STDOUT_FILENO, &output) == 0 &&
           S_ISREG(output.st_mode) && fstat(Descriptor(handle_), &self) == 0 &&
           self.st_dev == output.st_dev && self.st_ino == output.st_ino;
}

SequentialFile SequentialFile::StandardInput() {
    return SequentialFile(STDIN_FILENO, false, SizeOf(STDIN_FILENO));
}

SequentialFile::~SequentialFile() {
    if (owned_) {
        ::close(Descriptor(handle_));  // read-only: a failed close loses nothing
    }
}

std::size_t SequentialFile::Read(std::span<std::uint8_t> buffer) {
    for (;;) {
        const ssize_t got =
            native::CurrentSystemReads().read(Descriptor(handle_), buffer.data(), buffer.size());
        if (got >= 0) {
            return static_cast<std::size_t>(got);
        }
        if (errno != EINTR) {
            RaiseOsErrorWithMessage(static_cast<unsigned long>(errno));
        }
    }
}

// A read may place fewer bytes than asked for without the file having
// ended; only 0 is the end.
std::size_t SequentialFile::ReadAt(std::span<std::uint8_t> buffer, std::int64_t offset) {
    std::size_t filled = 0;
    while (filled < buffer.size()) {
        const ssize_t got = native::CurrentSystemReads().pread(
            Descriptor(handle_), buffer.data() + filled, buffer.size() - filled,
            static_cast<off_t>(offset) + static_cast<off_t>(filled));
        if (got > 0) {
            filled += static_cast<std::size_t>(got);
        } else if (got == 0) {
            break;
        } else if (errno != EINTR) {
            RaiseOsErrorWithMessage(static_cast<unsigned long>(errno));
        }
    }
    return filled;
}

}  // namespace platform
