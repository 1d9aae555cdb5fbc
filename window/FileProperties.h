#pragma once
// The version-library functions that the version lookup calls: the ANSI
// entry points, on Windows the system's own and elsewhere the platform's
// reader of program files.

#include "platform/VersionLibrary.h"

namespace FileProperties {

using platform::GetFileVersionInfoA;
using platform::GetFileVersionInfoSizeA;
using platform::VerQueryValueA;

}  // namespace FileProperties
