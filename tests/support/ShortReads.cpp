#include "tests/support/ShortReads.h"

#include <algorithm>
#include <mutex>

#ifdef _WIN32
#include "platform/win32/SystemReads.h"
#else
#include "platform/posix/SystemReads.h"
#endif

namespace testing_support {
namespace {

using platform::native::CurrentSystemReads;
using platform::native::SystemReads;

struct Seam {
    std::mutex lock;
    std::size_t most = 0;
    std::vector<ShortReads::Request> requests;
    SystemReads system{};  // the calls in place before
};

Seam& TheSeam() {
    static Seam seam;
    return seam;
}

// Records a call and answers how many of the `count` bytes it asked for it
// may bring: somewhere from 1 to `most`, changing from call to call.
std::size_t Admit(std::int64_t offset, std::size_t count) {
    Seam& seam = TheSeam();
    const std::lock_guard hold(seam.lock);
    seam.requests.push_back({offset, count});
    const std::size_t allowed = 1 + (seam.requests.size() * 7919) % seam.most;
    return std::min(count, allowed);
}

#ifdef _WIN32
BOOL WINAPI ShortReadFile(HANDLE file, LPVOID buffer, DWORD bytesToRead, LPDWORD bytesRead,
                          LPOVERLAPPED overlapped) {
    const std::int64_t offset =
        overlapped ? static_cast<std::int64_t>(overlapped->OffsetHigh) << 32 | overlapped->Offset
                   : -1;
    const auto admitted = static_cast<DWORD>(Admit(offset, bytesToRead));
    return TheSeam().system.readFile(file, buffer, admitted, bytesRead, overlapped);
}

constexpr SystemReads kShortReads{&ShortReadFile};
#else
ssize_t ShortRead(int descriptor, void* buffer, std::size_t count) {
    return TheSeam().system.read(descriptor, buffer, Admit(-1, count));
}

ssize_t ShortPread(int descriptor, void* buffer, std::size_t count, off_t offset) {
    return TheSeam().system.pread(descriptor, buffer, Admit(offset, count), offset);
}

constexpr SystemReads kShortReads{&ShortRead, &ShortPread};
#endif

}  // namespace

ShortReads::ShortReads(std::size_t most) {
    Seam& seam = TheSeam();
    seam.most = most;
    seam.requests.clear();
    seam.system = CurrentSystemReads();
    CurrentSystemReads() = kShortReads;
}

ShortReads::~ShortReads() {
    CurrentSystemReads() = TheSeam().system;
}

std::vector<ShortReads::Request> ShortReads::Requests() const {
    const std::lock_guard hold(TheSeam().lock);
    return TheSeam().requests;
}

}  // namespace testing_support
