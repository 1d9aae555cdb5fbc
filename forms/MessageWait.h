#pragma once
// The wait with which the window watches its worker and its message queue
// at once (MsgWaitForMultipleObjectsEx). The system's call by default; a
// test puts one in place that fails, to see what the window does then.

#include <windows.h>

namespace forms {

using MessageWait = DWORD(WINAPI*)(DWORD count, const HANDLE* handles, DWORD milliseconds,
                                   DWORD wakeMask, DWORD flags);

// Puts `wait` in place (nullptr: the system's) and answers the one it
// replaces. Called on the window's thread while no background work runs.
MessageWait SetMessageWait(MessageWait wait);

}  // namespace forms
