#pragma once
// The system calls through which the platform reads files. A file on a
// local disk answers a read with every byte asked for, up to its end; a
// network or FUSE file system may answer with fewer, and the readers that
// promise a full buffer then ask again. A test puts calls of its own here
// that bring a few bytes at a time, to see that they do; the system's are
// in place otherwise.

#include <sys/types.h>

#include <cstddef>

namespace platform::native {

struct SystemReads {
    ssize_t (*read)(int descriptor, void* buffer, std::size_t count);
    ssize_t (*pread)(int descriptor, void* buffer, std::size_t count, off_t offset);
};

// The calls in place. Replaced only while no file is being read.
SystemReads& CurrentSystemReads();

}  // namespace platform::native
