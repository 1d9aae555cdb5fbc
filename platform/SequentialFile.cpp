#include "platform/SequentialFile.h"

#include <utility>

namespace platform {

// The parts every system shares; opening, reading and closing are in
// win32/ and posix/.

SequentialFile::SequentialFile(native::FileHandle handle, bool owned, std::int64_t sizeHint)
    : handle_(handle), owned_(owned), sizeHint_(sizeHint) {}

SequentialFile::SequentialFile(SequentialFile&& other) noexcept
    : handle_(other.handle_),
      owned_(std::exchange(other.owned_, false)),
      sizeHint_(other.sizeHint_) {}

}  // namespace platform
