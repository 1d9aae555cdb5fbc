#include "dialogs/FilterList.h"

namespace dialogs {

std::string ToFilterList(std::string_view filter) {
    std::string list;
    list.reserve(filter.size() + 2);
    // "|" and ":" are ASCII and never occur inside a multi-byte UTF-8
    // sequence, so a byte walk separates exactly as a character walk would.
    for (const char c : filter) {
        list += (c == '|' || c == ':') ? '\0' : c;
    }
    list.append(2, '\0');
    return list;
}

std::string TextBeforeNul(std::string_view text) {
    return std::string(text.substr(0, text.find('\0')));
}

std::string PickFilterEntry(std::string_view list, std::int32_t n) {
    if (list.empty() || n < 1) {
        return {};
    }
    std::size_t start = 0;
    for (;;) {
        const std::size_t first = list.find('\0', start);
        if (first == std::string_view::npos) {
            return {};
        }
        const std::size_t second = list.find('\0', first + 1);
        if (n == 1) {
            return std::string(list.substr(
                start, second == std::string_view::npos ? std::string_view::npos : second - start));
        }
        --n;
        start = second == std::string_view::npos ? 0 : second + 1;
    }
}

}  // namespace dialogs
