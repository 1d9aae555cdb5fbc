#include "platform/win32/Wow64RedirectionOff.h"

#include <windows.h>

#include "platform/OsError.h"
#include "platform/win32/Wow64RedirectionCalls.h"

namespace platform {

bool RunsUnderWow64() {
#ifdef _WIN64
    return false;
#else
    static const bool underWow64 = [] {
        BOOL wow64 = FALSE;
        if (!IsWow64Process(GetCurrentProcess(), &wow64)) {
            RaiseLastOsError();
        }
        return wow64 != FALSE;
    }();
    return underWow64;
#endif
}

#ifndef _WIN64
Wow64RedirectionCalls& CurrentWow64RedirectionCalls() {
    static Wow64RedirectionCalls calls{&RunsUnderWow64, &Wow64DisableWow64FsRedirection,
                                       &Wow64RevertWow64FsRedirection};
    return calls;
}
#endif

Wow64RedirectionOff::Wow64RedirectionOff() {
#ifndef _WIN64
    const Wow64RedirectionCalls& calls = CurrentWow64RedirectionCalls();
    if (!calls.runsUnderWow64()) {
        return;
    }
    if (!calls.disable(&previous_)) {
        RaiseLastOsError();
    }
    turnedOff_ = true;
#endif
}

Wow64RedirectionOff::~Wow64RedirectionOff() {
#ifndef _WIN64
    if (turnedOff_) {
        // The call in the scope reports its failure through the thread's
        // last error, read after the scope has ended: keep it.
        const DWORD callError = GetLastError();
        // Each successful disable has its revert. It fails only for a value
        // the disable did not give, which cannot happen here; there is
        // nothing a destructor could do about it besides.
        CurrentWow64RedirectionCalls().revert(previous_);
        SetLastError(callError);
    }
#endif
}

}  // namespace platform
