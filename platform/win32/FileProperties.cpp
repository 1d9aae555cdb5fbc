#include "platform/FileProperties.h"

#include <windows.h>

#include <winver.h>

#include <algorithm>
#include <cstring>
#include <cwchar>
#include <string_view>

#include "platform/win32/TextConversion.h"
#include "platform/win32/Wow64RedirectionOff.h"

namespace platform {
namespace {

// The version library's wide entry points behind the UTF-8 face: a name
// reaches the system as it is, whatever the ANSI code page (an ANSI call
// hands a name outside that code page over as its best fit, which may
// name another file, and texts come back in that code page). The two that
// take a file name see it as 64-bit programs do.
//
// The block handed out holds the size of the system's block, the system's
// block, and room for the texts in UTF-8: a text queried is written there
// at twice its place in the system's block, so that texts never overlap (a
// UTF-16 unit of two bytes takes at most three in UTF-8, and a character
// of two units four).

using SystemSize = std::uint32_t;
constexpr std::uint32_t kHeader = sizeof(SystemSize);

void* SystemBlock(void* block) {
    return static_cast<char*>(block) + kHeader;
}

std::uint32_t GetFileVersionInfoSizeUtf8(const char* path, std::uint32_t* handle) {
    DWORD unused = 0;
    const std::wstring name = ToUtf16(path);
    DWORD size = 0;
    {
        const Wow64RedirectionOff namesAsTheyAre;
        size = ::GetFileVersionInfoSizeW(name.c_str(), &unused);
    }
    *handle = unused;
    return size == 0 ? 0 : kHeader + 3 * size;
}

bool GetFileVersionInfoUtf8(const char* path, std::uint32_t handle, std::uint32_t size,
                            void* block) {
    if (size <= kHeader) {
        return false;
    }
    const SystemSize systemSize = (size - kHeader) / 3;
    std::memcpy(block, &systemSize, sizeof systemSize);
    const std::wstring name = ToUtf16(path);
    const Wow64RedirectionOff namesAsTheyAre;
    return ::GetFileVersionInfoW(name.c_str(), handle, systemSize, SystemBlock(block)) != 0;
}

// A query under \StringFileInfo\ names a text; every other one (the root,
// \VarFileInfo\Translation) binary data.
bool NamesAText(std::wstring_view subBlock) {
    constexpr std::wstring_view kTexts = L"\\StringFileInfo\\";
    return subBlock.size() > kTexts.size() &&
           CompareStringOrdinal(subBlock.data(), static_cast<int>(kTexts.size()), kTexts.data(),
                                static_cast<int>(kTexts.size()), TRUE) == CSTR_EQUAL;
}

bool VerQueryValueUtf8(void* block, const char* subBlock, void** value, std::uint32_t* length) {
    *value = nullptr;
    *length = 0;
    const std::wstring query = ToUtf16(subBlock);
    void* found = nullptr;
    UINT count = 0;  // characters of a text, bytes of binary data
    if (::VerQueryValueW(SystemBlock(block), query.c_str(), &found, &count) == 0 ||
        found == nullptr) {
        return false;
    }
    if (!NamesAText(query)) {
        *value = found;
        *length = count;
        return true;
    }
    SystemSize systemSize = 0;
    std::memcpy(&systemSize, block, sizeof systemSize);
    const auto* system = static_cast<const char*>(SystemBlock(block));
    const auto* text = static_cast<const wchar_t*>(found);
    const auto place = static_cast<std::size_t>(reinterpret_cast<const char*>(text) - system);
    if (place >= systemSize) {
        return false;  // not the system's block: nothing of ours to answer with
    }
    const std::size_t unitsLeft = (systemSize - place) / sizeof(wchar_t);
    const std::string utf8 =
        FromUtf16(std::wstring_view(text, wcsnlen(text, std::min<std::size_t>(count, unitsLeft))));
    char* into = static_cast<char*>(SystemBlock(block)) + systemSize + 2 * place;
    std::memcpy(into, utf8.data(), utf8.size());
    into[utf8.size()] = '\0';
    *value = into;
    *length = static_cast<std::uint32_t>(utf8.size() + 1);
    return true;
}

}  // namespace

const FileProperties& SystemFileProperties() {
    static constexpr FileProperties kSystem{&GetFileVersionInfoSizeUtf8, &GetFileVersionInfoUtf8,
                                            &VerQueryValueUtf8};
    return kSystem;
}

}  // namespace platform
