#include "forms/FileDate.h"

#include <windows.h>

#include "platform/OsError.h"
#include "platform/win32/TextConversion.h"
#include "platform/win32/Wow64RedirectionOff.h"

namespace forms {
namespace {

// FILETIME counts 100-nanosecond intervals since 1 January 1601; the date
// counts days since 30 December 1899, which lies 109,205 days later.
constexpr double kTicksPerDay = 864'000'000'000.0;
constexpr double kDaysFrom1601To1899 = 109'205.0;

}  // namespace

platform::Date FileDateTime(const std::string& path) {
    WIN32_FILE_ATTRIBUTE_DATA data{};
    const std::wstring name = platform::ToUtf16(path);
    const BOOL found = [&] {
        const platform::Wow64RedirectionOff namesAsTheyAre;
        return GetFileAttributesExW(name.c_str(), GetFileExInfoStandard, &data);
    }();
    if (!found) {
        platform::RaiseLastOsError();
    }
    FILETIME local{};
    if (!FileTimeToLocalFileTime(&data.ftLastWriteTime, &local)) {
        platform::RaiseLastOsError();
    }
    const ULONGLONG ticks =
        (static_cast<ULONGLONG>(local.dwHighDateTime) << 32) | local.dwLowDateTime;
    return platform::Date{static_cast<double>(ticks) / kTicksPerDay - kDaysFrom1601To1899};
}

}  // namespace forms
