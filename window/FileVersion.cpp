// The version lookup: the "FileVersion" string of the first translation of
// a file's version resource.

#include <cstring>
#include <vector>

#include "platform/win32/FileDate.h"
#include "platform/win32/TextConversion.h"
#include "window/DisplayFormat.h"
#include "window/FileProperties.h"
#include "window/frmTestCRC32.h"

namespace {

// The file's version information, or an empty block when it has none or
// it cannot be read.
std::vector<std::uint8_t> ReadVersionBlock(const std::string& ansiPath) {
    DWORD unusedHandle = 0;
    const auto size = static_cast<std::int32_t>(
        FileProperties::GetFileVersionInfoSizeA(ansiPath.c_str(), &unusedHandle));
    if (size <= 0) {
        return {};
    }
    std::vector<std::uint8_t> block(static_cast<std::size_t>(size));
    if (!FileProperties::GetFileVersionInfoA(ansiPath.c_str(), 0, static_cast<DWORD>(size),
                                             block.data())) {
        return {};
    }
    return block;
}

// The first translation entry as language x 65536 + code page; 0 when the
// resource has none.
std::int32_t FirstTranslation(std::vector<std::uint8_t>& block) {
    std::uint8_t entry[4] = {};
    void* value = nullptr;
    UINT length = 0;
    if (FileProperties::VerQueryValueA(block.data(), "\\VarFileInfo\\Translation", &value,
                                       &length) &&
        value != nullptr) {
        std::memcpy(entry, value, std::min<UINT>(length, sizeof entry));
    }
    const auto language = static_cast<std::uint32_t>(entry[0] | entry[1] << 8);
    const auto codePage = static_cast<std::uint32_t>(entry[2] | entry[3] << 8);
    return static_cast<std::int32_t>(language << 16 | codePage);
}

// The string at `query`, whole, up to its NUL; empty when the query finds
// nothing. The string lies inside the block, so the block's end bounds it.
std::string QueryString(std::vector<std::uint8_t>& block, const std::string& query) {
    void* value = nullptr;
    UINT length = 0;
    if (!FileProperties::VerQueryValueA(block.data(), query.c_str(), &value, &length) ||
        value == nullptr) {
        return {};
    }
    const auto* text = static_cast<const char*>(value);
    const auto* begin = reinterpret_cast<const char*>(block.data());
    const auto* end = begin + block.size();
    const std::size_t limit = (text >= begin && text < end) ? static_cast<std::size_t>(end - text)
                                                            : static_cast<std::size_t>(length);
    return platform::FromAnsi(std::string(text, strnlen(text, limit)));
}

}  // namespace

void frmTestCRC32::GetFileInfo(const std::string& strFile, platform::Date& filDate,
                               std::string& filVersion, std::int32_t& filLanguage) {
    std::vector<std::uint8_t> block = ReadVersionBlock(platform::ToAnsi(strFile));
    if (block.empty()) {
        filDate = platform::Date{};
        filVersion.clear();
        filLanguage = 0;
    } else {
        const std::int32_t translation = FirstTranslation(block);
        const std::string query =
            "\\StringFileInfo\\" + window::TranslationTableName(translation) + "\\FileVersion";
        const std::string version = QueryString(block, platform::ToAnsi(query));
        filLanguage = translation;
        filDate = platform::FileDateTime(strFile);
        filVersion = version;
    }
    form_.SetText("txtVersion", filVersion);
}
