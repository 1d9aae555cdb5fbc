#include "platform/AnsiText.h"

namespace platform {

std::string ToAnsi(std::string_view text) {
    return std::string(text);
}
std::string FromAnsi(std::string_view text) {
    return std::string(text);
}

}  // namespace platform
