#include <windows.h>
// winpthreads' handle of a thread, after <windows.h>.
#include <pthread.h>

#include "platform/OsError.h"
#include "platform/PieceReader.h"

namespace platform {

// Fails harmlessly (ERROR_NOT_FOUND) when the thread is in no read.
void CancelBlockedRead(std::thread& thread) {
    CancelSynchronousIo(static_cast<HANDLE>(pthread_gethandle(thread.native_handle())));
}

void RaiseReadCancelled() {
    RaiseOsError(ERROR_OPERATION_ABORTED);
}

}  // namespace platform
