// Preloaded into a program by bench/cli_bench.sh: every read of a regular
// file takes as long as it would on a simulated device, so that crc32sum
// and the tool it is compared with meet the same device. The bytes come
// from the page cache as usual; the reading thread then sleeps until the
// device would have delivered them. Each file lies contiguous on the
// device, a gigabyte from the next (by its inode number).
//   CRC32_SIMULATED_DEVICE=disk  one head, seeks (tests/support/SimulatedDevice.h)
//   CRC32_SIMULATED_DEVICE=ssd   many queues, a fixed latency
// Without it, reads go to the C library untouched.

#include <dlfcn.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>

#include "tests/support/SimulatedDevice.h"

namespace {

using testing_support::SimulatedDevice;

using ReadCall = ssize_t (*)(int, void*, size_t);
using PreadCall = ssize_t (*)(int, void*, size_t, off_t);

// Found once as the library loads, before any thread reads.
ReadCall nextRead;
PreadCall nextPread;
std::optional<SimulatedDevice> device;

__attribute__((constructor)) void FindTheDevice() {
    nextRead = reinterpret_cast<ReadCall>(dlsym(RTLD_NEXT, "read"));
    nextPread = reinterpret_cast<PreadCall>(dlsym(RTLD_NEXT, "pread64"));
    const char* kind = std::getenv("CRC32_SIMULATED_DEVICE");
    if (kind != nullptr && std::strcmp(kind, "disk") == 0) {
        device.emplace(SimulatedDevice::kSpinningDisk);
    } else if (kind != nullptr && std::strcmp(kind, "ssd") == 0) {
        device.emplace(SimulatedDevice::kManyQueues);
    }
}

std::int64_t Now() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return std::int64_t{now.tv_sec} * 1'000'000'000 + now.tv_nsec;
}

// Where `offset` of the file `fd` lies on the device; -1 for anything but a
// regular file.
std::int64_t PositionOf(int fd, off_t offset) {
    struct stat file {};
    if (fstat(fd, &file) != 0 || !S_ISREG(file.st_mode)) {
        return -1;
    }
    return static_cast<std::int64_t>(file.st_ino % 4096) * (std::int64_t{1} << 30) + offset;
}

// Holds the thread until the device would have served `got` bytes at
// `position`, asked for at `asked`.
void Wait(std::int64_t asked, std::int64_t position, ssize_t got) {
    if (position < 0 || got <= 0) {
        return;
    }
    const std::int64_t done = device->Serve(asked, position, got);
    const timespec until{static_cast<time_t>(done / 1'000'000'000),
                         static_cast<long>(done % 1'000'000'000)};
    const int saved = errno;
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &until, nullptr) == EINTR) {
    }
    errno = saved;
}

}  // namespace

extern "C" ssize_t pread64(int fd, void* buffer, size_t count, off_t offset) {
    if (!device) {
        return nextPread(fd, buffer, count, offset);
    }
    const std::int64_t asked = Now();
    const std::int64_t position = PositionOf(fd, offset);
    const ssize_t got = nextPread(fd, buffer, count, offset);
    Wait(asked, position, got);
    return got;
}

extern "C" ssize_t pread(int fd, void* buffer, size_t count, off_t offset) {
    return pread64(fd, buffer, count, offset);
}

extern "C" ssize_t read(int fd, void* buffer, size_t count) {
    if (!device) {
        return nextRead(fd, buffer, count);
    }
    const std::int64_t asked = Now();
    const std::int64_t position = PositionOf(fd, lseek(fd, 0, SEEK_CUR));
    const ssize_t got = nextRead(fd, buffer, count);
    Wait(asked, position, got);
    return got;
}
