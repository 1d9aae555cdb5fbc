#pragma once
// Windows' reserved device names (COM1, aux.txt, CON, NUL): a path that
// names one opens the device, wherever it seems to point. Reading a port
// or the keyboard waits for good, so readers of files refuse them.

#include <string>

namespace platform {

// True when the system resolves `name` to a device (\\.\NAME); a device
// path written out (\\.\ or \\?\) is taken as meant.
bool NamesADevice(const std::wstring& name);

}  // namespace platform
