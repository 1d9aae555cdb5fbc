#include "platform/Folders.h"

#include <windows.h>

#include "platform/OsError.h"
#include "platform/win32/DeviceNames.h"
#include "platform/win32/EntryKinds.h"
#include "platform/win32/TextConversion.h"
#include "platform/win32/Wow64RedirectionOff.h"

namespace platform {
namespace {

// The system's own words for its codes; the walk compares a few of them
// with the portable conditions, so those map to them.
class WindowsCategory : public std::error_category {
public:
    const char* name() const noexcept override { return "windows"; }
    std::string message(int code) const override {
        return SystemMessage(static_cast<unsigned long>(code));
    }
    std::error_condition default_error_condition(int code) const noexcept override {
        switch (code) {
            case ERROR_FILE_NOT_FOUND:
            case ERROR_PATH_NOT_FOUND:
                return std::errc::no_such_file_or_directory;
            case ERROR_ACCESS_DENIED:
                return std::errc::permission_denied;
            default:
                return {code, *this};
        }
    }
};

std::error_code LastError() {
    static const WindowsCategory category;
    return {static_cast<int>(GetLastError()), category};
}

// A handle that only asks about the object: no read access is needed, and
// a folder opens only with backup semantics.
HANDLE OpenToLook(const std::wstring& path, bool followLinks) {
    const Wow64RedirectionOff namesAsTheyAre;
    return CreateFileW(
        path.c_str(), FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
        nullptr, OPEN_EXISTING,
        FILE_FLAG_BACKUP_SEMANTICS | (followLinks ? 0 : FILE_FLAG_OPEN_REPARSE_POINT), nullptr);
}

// What the open handle reaches; false with the last error set.
bool FactsOf(HANDLE handle, Facts& facts) {
    BY_HANDLE_FILE_INFORMATION info{};
    if (!GetFileInformationByHandle(handle, &info)) {
        return false;
    }
    FILE_ATTRIBUTE_TAG_INFO tag{};
    if ((info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0 &&
        !GetFileInformationByHandleEx(handle, FileAttributeTagInfo, &tag, sizeof tag)) {
        return false;
    }
    facts.kind = KindFromAttributes(info.dwFileAttributes, tag.ReparseTag);
    if (facts.kind == EntryKind::File && GetFileType(handle) != FILE_TYPE_DISK) {
        facts.kind = EntryKind::Other;
    }
    facts.id = {info.dwVolumeSerialNumber,
                (static_cast<std::uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow};
    return true;
}

Facts LookAtWide(const std::wstring& path, bool followLinks, std::error_code& error) {
    error.clear();
    const HANDLE handle = OpenToLook(path, followLinks);
    Facts facts;
    if (handle == INVALID_HANDLE_VALUE) {
        error = LastError();
        return facts;
    }
    if (!FactsOf(handle, facts)) {
        error = LastError();
    }
    CloseHandle(handle);  // opened only to ask: a failed close loses nothing
    return facts;
}

bool IsLiteral(const std::string& path) {
    return path.rfind("\\\\?\\", 0) == 0;
}

}  // namespace

void ListFolderEach(const std::string& path, const FileId* expected, std::error_code& error,
                    const std::function<void(std::string_view name, EntryKind kind)>& each) {
    error.clear();
    const std::wstring folder = ToUtf16(path);
    if (expected != nullptr) {
        const Facts facts = LookAtWide(folder, true, error);
        if (error) {
            return;
        }
        if (!(facts.id == *expected)) {
            error = std::make_error_code(std::errc::no_such_file_or_directory);
            return;
        }
    }
    const std::wstring pattern =
        folder + (folder.empty() || folder.back() == L'\\' ? L"*" : L"\\*");
    WIN32_FIND_DATAW data{};
    const HANDLE search = [&] {
        const Wow64RedirectionOff namesAsTheyAre;
        return FindFirstFileExW(pattern.c_str(), FindExInfoBasic, &data, FindExSearchNameMatch,
                                nullptr, FIND_FIRST_EX_LARGE_FETCH);
    }();
    if (search == INVALID_HANDLE_VALUE) {
        error = LastError();
        return;
    }
    struct Closed {  // also when `each` raises
        HANDLE search;
        ~Closed() { FindClose(search); }
    } closed{search};
    do {
        const std::wstring name = data.cFileName;
        if (name != L"." && name != L"..") {
            // dwReserved0 holds the reparse tag where the attributes say
            // there is one.
            each(FromUtf16(name), KindFromAttributes(data.dwFileAttributes, data.dwReserved0));
        }
    } while (FindNextFileW(search, &data));
    if (GetLastError() != ERROR_NO_MORE_FILES) {
        error = LastError();
    }
}

Facts LookAt(const std::string& path, bool followLinks, std::error_code& error) {
    return LookAtWide(ToUtf16(path), followLinks, error);
}

// Resolved once, as the system resolves a name it is given (a trailing dot
// or blank of the user's own name goes, as everywhere); the names found
// below are added unchanged, in the literal form no rule rewrites.
std::string WalkRoot(const std::string& name) {
    if (IsLiteral(name)) {
        return name;
    }
    const std::optional<std::wstring> resolved = ResolvedPath(ToUtf16(name));
    if (!resolved) {
        return name;  // left as given: opening it tells what is wrong
    }
    const std::wstring& full = *resolved;
    if (full.rfind(L"\\\\", 0) == 0) {  // \\server\share\... is \\?\UNC\server\share\...
        return "\\\\?\\UNC\\" + FromUtf16(full.substr(2));
    }
    return "\\\\?\\" + FromUtf16(full);
}

std::string EntryPath(const std::string& folder, const std::string& entry) {
    if (folder.empty() || folder.back() == '\\' || folder.back() == '/') {
        return folder + entry;
    }
    return folder + '\\' + entry;
}

}  // namespace platform
