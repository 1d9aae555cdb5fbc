#pragma once
// The system calls Wow64RedirectionOff makes, called through this table so
// that a test can put calls of its own in their place. Turning redirection
// back on may change the thread's last error on Windows, and the scope
// must keep the error of the call made inside it; Wine's revert never
// changes it, so only a revert of the test's own shows that the scope does.
// The system's calls are in place otherwise. A 64-bit program has no
// redirection, and no table.

#include <windows.h>

namespace platform {

#ifndef _WIN64
using RedirectionExists = bool (*)();
using DisableRedirection = BOOL(WINAPI*)(PVOID* previous);
using RevertRedirection = BOOL(WINAPI*)(PVOID previous);

struct Wow64RedirectionCalls {
    RedirectionExists runsUnderWow64;  // RunsUnderWow64
    DisableRedirection disable;        // Wow64DisableWow64FsRedirection
    RevertRedirection revert;          // Wow64RevertWow64FsRedirection
};

// The calls in place. Replaced only while no scope is alive.
Wow64RedirectionCalls& CurrentWow64RedirectionCalls();
#endif

}  // namespace platform
