#include <windows.h>
// winpthreads' handle of a thread, after <windows.h>.
#include <pthread.h>

#include "platform/OsError.h"
#include "platform/CancelRead.h"

namespace platform {

// Fails harmlessly (ERROR_NOT_FOUND) when the thread is in no read.
void CancelBlockedRead(void* threadHandle) {
    CancelSynchronousIo(static_cast<HANDLE>(threadHandle));
}

void CancelBlockedRead(std::thread& thread) {
    CancelBlockedRead(pthread_gethandle(thread.native_handle()));
}

void RaiseReadCancelled() {
    RaiseOsError(ERROR_OPERATION_ABORTED);
}

}  // namespace platform
