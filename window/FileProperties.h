#pragma once
// The version-library functions that the version lookup calls: the ANSI
// entry points, as the library declares them.

#include <windows.h>

#include <winver.h>

namespace FileProperties {

using ::GetFileVersionInfoA;
using ::GetFileVersionInfoSizeA;
using ::VerQueryValueA;

}  // namespace FileProperties
