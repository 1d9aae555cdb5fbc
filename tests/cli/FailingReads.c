// Preloaded into crc32sum by a test: the reads of one file fail with EIO
// from a given offset on, as on a disk with a bad sector there. The file is
// named by CRC32_FAILING_FILE and the offset by CRC32_FAILING_FROM; every
// other read goes to the C library untouched.
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

static dev_t failingDevice;
static ino_t failingInode;
static off_t failingFrom = -1;
// The C library's own calls, found once as the library loads, before any
// thread can read.
static ssize_t (*nextPread)(int, void*, size_t, off_t);
static ssize_t (*nextRead)(int, void*, size_t);

__attribute__((constructor)) static void FindTheFailingFile(void) {
    nextPread = (ssize_t(*)(int, void*, size_t, off_t))dlsym(RTLD_NEXT, "pread64");
    nextRead = (ssize_t(*)(int, void*, size_t))dlsym(RTLD_NEXT, "read");
    const char* name = getenv("CRC32_FAILING_FILE");
    const char* from = getenv("CRC32_FAILING_FROM");
    struct stat file;
    if (name != NULL && from != NULL && stat(name, &file) == 0) {
        failingDevice = file.st_dev;
        failingInode = file.st_ino;
        failingFrom = (off_t)strtoll(from, NULL, 10);
    }
}

static int FailsAt(int fd, off_t offset, size_t count) {
    struct stat file;
    return failingFrom >= 0 && count > 0 && offset + (off_t)count > failingFrom &&
           fstat(fd, &file) == 0 && file.st_dev == failingDevice && file.st_ino == failingInode;
}

ssize_t pread64(int fd, void* buffer, size_t count, off_t offset) {
    if (FailsAt(fd, offset, count)) {
        errno = EIO;
        return -1;
    }
    return nextPread(fd, buffer, count, offset);
}

ssize_t pread(int fd, void* buffer, size_t count, off_t offset) {
    return pread64(fd, buffer, count, offset);
}

ssize_t read(int fd, void* buffer, size_t count) {
    if (FailsAt(fd, lseek(fd, 0, SEEK_CUR), count)) {
        errno = EIO;
        return -1;
    }
    return nextRead(fd, buffer, count);
}
