#include "dialogs/cCommonDialog.h"

#include "dialogs/CommonDialogApi.h"
#include "dialogs/FilterList.h"
#include "platform/RuntimeError.h"
#include "platform/win32/TextConversion.h"

namespace {

using dialogs::CommonDialogs;

constexpr std::size_t kPathBuffer = 260;
// The record in its original form, without the later fields
// (OPENFILENAME_SIZE_VERSION_400W): 76 bytes on 32-bit Windows, more with
// 64-bit pointers.
constexpr DWORD kOpenFileNameSize = offsetof(OPENFILENAMEW, pvReserved);
#ifndef _WIN64
static_assert(kOpenFileNameSize == 76);
#endif
// Hook and template bits would make the library call into code the wrapper
// does not supply.
constexpr DWORD kRefusedCallerFlags = OFN_ENABLEHOOK | OFN_ENABLETEMPLATE;
constexpr std::int32_t kOpenCancelledFilterIndex = -1;
constexpr std::int32_t kSaveCancelledFilterIndex = 0;

// A text that does not fit the 260-character buffer is refused before any
// dialog is shown.
std::wstring FittingPathText(const std::string& text) {
    std::wstring wide = platform::ToUtf16(text);
    if (wide.size() > kPathBuffer) {
        platform::RaiseRuntimeError(platform::errors::InvalidArgument);
    }
    return wide;
}

// The 260-character buffer holding `text` and NULs, plus one more NUL so
// that even a text of exactly 260 characters ends inside the buffer.
std::wstring PathBuffer(std::wstring text) {
    text.resize(kPathBuffer + 1, L'\0');
    return text;
}

// The text of a buffer the library filled, up to its NUL.
std::string TextOfBuffer(const std::wstring& buffer) {
    return platform::FromUtf16(std::wstring_view(buffer.c_str()));
}

// Empty text leaves the platform's default, so it is handed over as none.
const wchar_t* OptionalText(const std::wstring& text) {
    return text.empty() ? nullptr : text.c_str();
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
    const std::string filterList = dialogs::ToFilterList(args.Filter);
    const std::wstring wideFilterList = platform::ToUtf16(filterList);

    std::wstring fileBuffer = PathBuffer(FittingPathText(args.Filename));
    std::wstring titleBuffer = PathBuffer(FittingPathText(args.FileTitle));
    const std::wstring initDir = platform::ToUtf16(args.InitDir);
    const std::wstring dlgTitle = platform::ToUtf16(args.DlgTitle);
    const std::wstring defaultExt = platform::ToUtf16(args.DefaultExt);

    OPENFILENAMEW record{};
    record.lStructSize = kOpenFileNameSize;
    record.hwndOwner = args.Owner == kNoOwner ? nullptr : reinterpret_cast<HWND>(args.Owner);
    record.lpstrFilter = wideFilterList.c_str();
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
    apiReturn = save ? api.GetSaveFileNameW(&record) : api.GetOpenFileNameW(&record);

    if (apiReturn == 1) {
        args.Filename = TextOfBuffer(fileBuffer);
        args.FileTitle = TextOfBuffer(titleBuffer);
        args.flags = static_cast<std::int32_t>(record.Flags);
        args.FilterIndex = static_cast<std::int32_t>(record.nFilterIndex);
        args.Filter = dialogs::PickFilterEntry(filterList, args.FilterIndex);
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
    std::wstring buffer(kPathBuffer, L'\0');
    const std::wstring path = platform::ToUtf16(sFile);
    if (CommonDialogs().GetFileTitleW(path.c_str(), buffer.data(), kPathBuffer) != 0) {
        return {};
    }
    return TextOfBuffer(buffer);
}
