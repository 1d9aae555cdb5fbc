#include "cli/CrcText.h"

#include <cstdio>

namespace cli {
namespace {

constexpr std::string_view kBase64 =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Four bytes are six base64 characters (36 bits, the last four zero) and
// "==": any other spelling would be another value's, or none.
bool ParseBase64(std::string_view text, std::uint32_t& crc) {
    if (text.substr(6) != "==") {
        return false;
    }
    std::uint64_t bits = 0;
    for (const char c : text.substr(0, 6)) {
        const std::size_t at = kBase64.find(c);
        if (at == std::string_view::npos) {
            return false;
        }
        bits = bits << 6 | at;
    }
    if ((bits & 0xF) != 0) {
        return false;
    }
    crc = static_cast<std::uint32_t>(bits >> 4);
    return true;
}

}  // namespace

std::string CrcText(std::uint32_t crc, CrcForm form) {
    if (form == CrcForm::Hex) {
        char text[kCrcTextLength + 1];
        std::snprintf(text, sizeof text, "%08X", static_cast<unsigned>(crc));
        return text;
    }
    const std::uint64_t bits = static_cast<std::uint64_t>(crc) << 4;
    std::string text;
    for (int shift = 30; shift >= 0; shift -= 6) {
        text += kBase64[(bits >> shift) & 0x3F];
    }
    return text + "==";
}

bool ParseCrc(std::string_view text, std::uint32_t& crc) {
    return text.size() == kCrcTextLength && (ParseHexCrc(text, crc) || ParseBase64(text, crc));
}

bool ParseHexCrc(std::string_view text, std::uint32_t& crc) {
    std::uint32_t value = 0;
    for (const char c : text) {
        const int digit = c >= '0' && c <= '9'   ? c - '0'
                          : c >= 'a' && c <= 'f' ? c - 'a' + 10
                          : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                                 : -1;
        if (digit < 0) {
            return false;
        }
        value = value << 4 | static_cast<std::uint32_t>(digit);
    }
    crc = value;
    return true;
}

}  // namespace cli
