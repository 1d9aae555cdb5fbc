#pragma once
// The name, as 64-bit programs see names, of the file a 32-bit program's
// own dialogs showed it. A 32-bit program on 64-bit Windows sees the
// system folder redirected: a file its Open dialog listed under System32
// is the 32-bit copy in SysWOW64. The programs read every name as 64-bit
// programs see it (Wow64RedirectionOff), so a name the dialog gave is first
// mapped by the documented redirection rules; then it names the file the
// dialog listed.

#include <string>

namespace platform {

// `path` (full, as the dialog gives it) mapped from the redirected view to
// the native one: System32 to SysWOW64 but for the folders exempt from
// redirection, lastgood\System32 to lastgood\SysWOW64, regedit.exe in the
// Windows folder to SysWOW64's, and Sysnative (the redirected view's way
// to the native System32) to System32. Unchanged without WOW64.
std::string NativeNameOfRedirected(const std::string& path);

}  // namespace platform
