#include "platform/win32/TextConversion.h"

#include <windows.h>

namespace platform {

namespace {

std::wstring Widen(UINT codePage, std::string_view text) {
    if (text.empty()) {
        return {};
    }
    const int size = static_cast<int>(text.size());
    const int length = MultiByteToWideChar(codePage, 0, text.data(), size, nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(codePage, 0, text.data(), size, wide.data(), length);
    return wide;
}

std::string Narrow(UINT codePage, std::wstring_view text) {
    if (text.empty()) {
        return {};
    }
    const int size = static_cast<int>(text.size());
    const int length =
        WideCharToMultiByte(codePage, 0, text.data(), size, nullptr, 0, nullptr, nullptr);
    std::string narrow(static_cast<std::size_t>(length), '\0');
    WideCharToMultiByte(codePage, 0, text.data(), size, narrow.data(), length, nullptr, nullptr);
    return narrow;
}

}  // namespace

std::wstring ToUtf16(std::string_view text) {
    return Widen(CP_UTF8, text);
}
std::string FromUtf16(std::wstring_view text) {
    return Narrow(CP_UTF8, text);
}

std::string ToAnsi(std::string_view text) {
    return GetACP() == CP_UTF8 ? std::string(text) : Narrow(CP_ACP, ToUtf16(text));
}

std::string FromAnsi(std::string_view text) {
    return GetACP() == CP_UTF8 ? std::string(text) : FromUtf16(Widen(CP_ACP, text));
}

}  // namespace platform
