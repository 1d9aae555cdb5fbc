#include "report/FileVersionLookup.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "report/DisplayFormat.h"

namespace report {
namespace {

// The file's version information, or an empty block when it has none or
// it cannot be read.
std::vector<std::uint8_t> ReadVersionBlock(const platform::FileProperties& library,
                                           const std::string& path) {
    std::uint32_t unusedHandle = 0;
    const auto size =
        static_cast<std::int32_t>(library.GetFileVersionInfoSizeA(path.c_str(), &unusedHandle));
    if (size <= 0) {
        return {};
    }
    std::vector<std::uint8_t> block(static_cast<std::size_t>(size));
    if (!library.GetFileVersionInfoA(path.c_str(), 0, static_cast<std::uint32_t>(size),
                                     block.data())) {
        return {};
    }
    return block;
}

// The first translation entry as language x 65536 + code page; 0 when the
// resource has none.
std::int32_t FirstTranslation(const platform::FileProperties& library,
                              std::vector<std::uint8_t>& block) {
    std::uint8_t entry[4] = {};
    void* value = nullptr;
    std::uint32_t length = 0;
    if (library.VerQueryValueA(block.data(), "\\VarFileInfo\\Translation", &value, &length) &&
        value != nullptr) {
        std::memcpy(entry, value, std::min<std::size_t>(length, sizeof entry));
    }
    const auto language = static_cast<std::uint32_t>(entry[0] | entry[1] << 8);
    const auto codePage = static_cast<std::uint32_t>(entry[2] | entry[3] << 8);
    return static_cast<std::int32_t>(language << 16 | codePage);
}

// The text at `query`, whole, up to its NUL; empty when the query finds
// nothing. The text lies inside the block, so the block's end bounds it,
// however long it is.
std::string QueryString(const platform::FileProperties& library, std::vector<std::uint8_t>& block,
                        const std::string& query) {
    void* value = nullptr;
    std::uint32_t length = 0;
    if (!library.VerQueryValueA(block.data(), query.c_str(), &value, &length) || value == nullptr) {
        return {};
    }
    const auto* text = static_cast<const char*>(value);
    const auto* begin = reinterpret_cast<const char*>(block.data());
    const auto* end = begin + block.size();
    const std::size_t limit = (text >= begin && text < end) ? static_cast<std::size_t>(end - text)
                                                            : static_cast<std::size_t>(length);
    return std::string(text, strnlen(text, limit));
}

}  // namespace

FileVersion LookUpFileVersion(const std::string& path, const platform::FileProperties& library) {
    std::vector<std::uint8_t> block = ReadVersionBlock(library, path);
    if (block.empty()) {
        return {};
    }
    FileVersion result;
    result.hasVersionInfo = true;
    result.translation = FirstTranslation(library, block);
    const std::string query =
        "\\StringFileInfo\\" + TranslationTableName(result.translation) + "\\FileVersion";
    result.version = QueryString(library, block, query);
    return result;
}

}  // namespace report
