#include <cerrno>

#include "platform/OsError.h"
#include "platform/CancelRead.h"

namespace platform {

// A read of a regular file is never left waiting by a signal here: it
// ends when the file system answers.
void CancelBlockedRead(std::thread&) {}

void RaiseReadCancelled() {
    RaiseOsError(ECANCELED);
}

}  // namespace platform
