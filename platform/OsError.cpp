#include "platform/OsError.h"

#include "platform/RuntimeError.h"

namespace platform {

void RaiseOsError(unsigned long osCode) {
    RaiseRuntimeError(RuntimeNumberForOsError(osCode));
}

}  // namespace platform
