#include "cli/Parts.h"

#include <charconv>
#include <limits>

namespace cli {
namespace {

// Digits only: no sign, no blanks, as a count of bytes is written.
std::optional<std::int64_t> ParseDigits(std::string_view text) {
    std::int64_t value = 0;
    if (text.empty() || text.front() < '0' || text.front() > '9') {
        return std::nullopt;
    }
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

}  // namespace

std::optional<std::int64_t> ParseByteCount(std::string_view text) {
    int shift = 0;
    if (!text.empty()) {
        switch (text.back()) {
            case 'K':
            case 'k':
                shift = 10;
                break;
            case 'M':
            case 'm':
                shift = 20;
                break;
            case 'G':
            case 'g':
                shift = 30;
                break;
            case 'T':
            case 't':
                shift = 40;
                break;
            default:
                break;
        }
    }
    const auto value = ParseDigits(shift == 0 ? text : text.substr(0, text.size() - 1));
    if (!value || *value > (std::numeric_limits<std::int64_t>::max() >> shift)) {
        return std::nullopt;
    }
    return *value << shift;
}

bool ParseRange(std::string_view text, PartPlan& plan) {
    const std::size_t colon = text.find(':');
    if (colon == std::string_view::npos) {
        return false;
    }
    const auto start = ParseByteCount(text.substr(0, colon));
    const std::string_view length = text.substr(colon + 1);
    const auto count = length.empty() ? std::optional<std::int64_t>() : ParseByteCount(length);
    if (!start || (!length.empty() && !count)) {
        return false;
    }
    plan.range = true;
    plan.start = *start;
    plan.length = count;
    return true;
}

std::string PartField(const PartSum& part) {
    return std::to_string(part.start) + "+" + std::to_string(part.sum.length) + "/" +
           std::to_string(part.size);
}

bool ParsePartField(std::string_view text, PartSum& part) {
    const std::size_t plus = text.find('+');
    const std::size_t slash = text.find('/');
    if (plus == std::string_view::npos || slash == std::string_view::npos || slash < plus) {
        return false;
    }
    const auto start = ParseDigits(text.substr(0, plus));
    const auto length = ParseDigits(text.substr(plus + 1, slash - plus - 1));
    const auto size = ParseDigits(text.substr(slash + 1));
    if (!start || !length || !size || *start > *size || *length > *size - *start) {
        return false;
    }
    part.start = *start;
    part.sum.length = *length;
    part.size = *size;
    return true;
}

std::string PartShownName(const std::string& shownName, const PartSum& part) {
    return shownName + " (" + std::to_string(part.start) + "+" + std::to_string(part.sum.length) +
           ")";
}

}  // namespace cli
