#include "dialogs/cCommonDialog.h"

#include "dialogs/CommonDialogApi.h"
#include "dialogs/FilterList.h"
#include "platform/RuntimeError.h"
#include "platform/win32/TextConversion.h"

namespace {

using dialogs::CommonDialogs;

constexpr std::size_t kPathBuffer = 260;
// The record in its original form, without the later fields: 76 bytes on
// 32-bit Windows, more with 64-bit pointers.
constexpr DWORD kOpenFileNameSize = offsetof(OPENFILENAMEA, pvReserved);
#ifndef _WIN64
static_assert(kOpenFileNameSize == 76);
#endif
// Hook and template bits would make the library call into code the wrapper
// does not supply.
constexpr DWORD kRefusedCallerFlags = OFN_ENABLEHOOK | OFN_ENABLETEMPLATE;
constexpr std::int32_t kOpenCancelledFilterIndex = -1;
constexpr std::int32_t kSaveCancelledFilterIndex = 0;

// The 260-character buffer holding `text` (already in the ANSI code page)
// and NULs, plus one more NUL so that even a text of exactly 260 characters
// ends inside the buffer.
std::string PathBuffer(const std::string& ansiText) {
    std::string buffer = ansiText;
    buffer.resize(kPathBuffer + 1, '\0');
    return buffer;
}

// A text that does not fit the 260-character buffer (in characters, or in
// bytes once converted) is refused before any dialog is shown.
void RequireFitsPathBuffer(const std::string& text, const std::string& ansiText) {
    if (platform::ToUtf16(text).size() > kPathBuffer || ansiText.size() > kPathBuffer) {
        platform::RaiseRuntimeError(platform::errors::InvalidArgument);
    }
}

// Empty text leaves the platform's default, so it is handed over as none.
const char* OptionalText(const std::string& ansiText) {
    return ansiText.empty() ? nullptr : ansiText.c_str();
}

}  // namespace

bool cCommonDialog::VBGetOpenFileName(OpenFileArgs& args) {
    std::uint32_t own = 0;
    own |= args.FileMustExist ? OFN_FILEMUSTEXIST : 0;
    own |= args.MultiSelect ? OFN_ALLOWMULTISELECT : 0;
    own |= args.HideReadOnly ? OFN_HIDEREADONLY : 0;
    own |= args.ReadOnly ? OFN_READONLY : 0;
    const bool confirmed = ShowFileDialog(args, own, false);
    if (confirmed && (args.flags & OFN_READONLY)) {
        args.ReadOnly = true;
    }
    return confirmed;
}

bool cCommonDialog::VBGetSaveFileName(SaveFileArgs& args) {
    const std::uint32_t own = (args.OverWritePrompt ? OFN_OVERWRITEPROMPT : 0) | OFN_HIDEREADONLY;
    return ShowFileDialog(args, own, true);
}

bool cCommonDialog::ShowFileDialog(FileDialogArgs& args, std::uint32_t ownFlags, bool save) {
    apiReturn = 0;
    extendedError = 0;
    const DWORD flagWord = ownFlags | (static_cast<DWORD>(args.flags) & ~kRefusedCallerFlags);
    const std::string filterList = platform::ToAnsi(dialogs::ToFilterList(args.Filter));

    const std::string ansiFilename = platform::ToAnsi(args.Filename);
    const std::string ansiTitle = platform::ToAnsi(args.FileTitle);
    RequireFitsPathBuffer(args.Filename, ansiFilename);
    RequireFitsPathBuffer(args.FileTitle, ansiTitle);
    std::string fileBuffer = PathBuffer(ansiFilename);
    std::string titleBuffer = PathBuffer(ansiTitle);
    const std::string initDir = platform::ToAnsi(args.InitDir);
    const std::string dlgTitle = platform::ToAnsi(args.DlgTitle);
    const std::string defaultExt = platform::ToAnsi(args.DefaultExt);

    OPENFILENAMEA record{};
    record.lStructSize = kOpenFileNameSize;
    record.hwndOwner = args.Owner == kNoOwner ? nullptr : reinterpret_cast<HWND>(args.Owner);
    record.lpstrFilter = filterList.c_str();
    record.nFilterIndex = static_cast<DWORD>(args.FilterIndex);
    record.lpstrFile = fileBuffer.data();
    record.nMaxFile = kPathBuffer;
    record.lpstrFileTitle = titleBuffer.data();
    record.nMaxFileTitle = kPathBuffer;
    record.lpstrInitialDir = OptionalText(initDir);
    record.lpstrTitle = OptionalText(dlgTitle);
    record.lpstrDefExt = OptionalText(defaultExt);
    record.Flags = flagWord;

    const auto& api = CommonDialogs();
    apiReturn = save ? api.GetSaveFileNameA(&record) : api.GetOpenFileNameA(&record);

    if (apiReturn == 1) {
        args.Filename = dialogs::TextBeforeNul(platform::FromAnsi(fileBuffer));
        args.FileTitle = dialogs::TextBeforeNul(platform::FromAnsi(titleBuffer));
        args.flags = static_cast<std::int32_t>(record.Flags);
        args.FilterIndex = static_cast<std::int32_t>(record.nFilterIndex);
        args.Filter = dialogs::PickFilterEntry(platform::FromAnsi(filterList), args.FilterIndex);
        return true;
    }
    if (apiReturn != 0) {
        extendedError = static_cast<std::int32_t>(api.CommDlgExtendedError());
    }
    args.Filename.clear();
    args.FileTitle.clear();
    args.flags = 0;
    args.FilterIndex = save ? kSaveCancelledFilterIndex : kOpenCancelledFilterIndex;
    args.Filter.clear();
    return false;
}

std::string cCommonDialog::VBGetFileTitle(const std::string& sFile) {
    std::string buffer(kPathBuffer, '\0');
    const std::string path = platform::ToAnsi(sFile);
    if (CommonDialogs().GetFileTitleA(path.c_str(), buffer.data(), kPathBuffer) != 0) {
        return {};
    }
    return dialogs::TextBeforeNul(platform::FromAnsi(buffer));
}
