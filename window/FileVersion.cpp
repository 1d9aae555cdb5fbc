// The window's version lookup: the "FileVersion" string of the first
// translation of a file's version resource, into txtVersion.

#include "forms/FileDate.h"
#include "report/FileVersionLookup.h"
#include "window/frmTestCRC32.h"

void frmTestCRC32::GetFileInfo(const std::string& strFile, platform::Date& filDate,
                               std::string& filVersion, std::int32_t& filLanguage) {
    const report::FileVersion found = report::LookUpFileVersion(strFile);
    if (!found.hasVersionInfo) {
        filDate = platform::Date{};
        filVersion.clear();
        filLanguage = 0;
    } else {
        filLanguage = found.translation;
        filDate = forms::FileDateTime(strFile);
        filVersion = found.version;
    }
    ShowVersion(found);
}

void frmTestCRC32::ShowVersion(const report::FileVersion& found) {
    form_.SetText("txtVersion", found.hasVersionInfo ? found.version : std::string());
}
