#include "platform/OsError.h"

#include "platform/Application.h"
#include "platform/RuntimeError.h"

namespace platform {

void RaiseOsError(unsigned long osCode) {
    RaiseRuntimeError(RuntimeNumberForOsError(osCode));
}

void RaiseOsErrorWithMessage(unsigned long osCode) {
    RaiseError(RuntimeNumberForOsError(osCode), ExecutableName(), SystemMessage(osCode));
}

}  // namespace platform
