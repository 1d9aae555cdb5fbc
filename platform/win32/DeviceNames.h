#pragma once
// Windows' reserved device names (COM1, aux.txt, CON, NUL): a path that
// names one opens the device, wherever it seems to point. Reading a port
// or the keyboard waits for good, so readers of files refuse them.

#include <optional>
#include <string>

namespace platform {

// `name` as the system resolves it (GetFullPathNameW): a full path, with
// the trailing dots and blanks of its last part gone; nothing where the
// system cannot resolve it.
std::optional<std::wstring> ResolvedPath(const std::wstring& name);

// True when the system resolves `name` to a device (\\.\NAME); a device
// path written out (\\.\ or \\?\) is taken as meant.
bool NamesADevice(const std::wstring& name);

// For a reader of files on disks only: raises BadFileNameOrNumber (52) for
// a name that, by its spelling, cannot be one. That is a name with a double
// quote (no file name holds one, and the system's search takes it for a
// wildcard), every name in the device namespace (\\.\ and its \\?\ and \??\ forms:
// pipes, mailslots, volumes such as \\.\C:, devices), a reserved
// device name in any folder, and a pipe or mailslot on another machine. A
// pipe that no server offers raises FileNotFound (53), as a missing file
// does. Asks the system nothing about files, so no other error comes first.
void RequireDiskFileName(const std::string& name);

}  // namespace platform
