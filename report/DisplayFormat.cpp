#include "report/DisplayFormat.h"

#include <cstdio>

namespace report {

std::string SizeText(std::int64_t length) {
    return std::to_string(length);
}

std::string CrcText(std::int32_t crc) {
    char text[9];
    std::snprintf(text, sizeof text, "%X", static_cast<unsigned>(static_cast<std::uint32_t>(crc)));
    return text;
}

std::string TranslationTableName(std::int32_t translation) {
    char text[9];
    std::snprintf(text, sizeof text, "%08X",
                  static_cast<unsigned>(static_cast<std::uint32_t>(translation)));
    return text;
}

}  // namespace report
