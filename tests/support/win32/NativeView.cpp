#include "tests/support/win32/NativeView.h"

#include <cstdlib>
#include <stdexcept>
#include <vector>

namespace testing_support {

NativeViewFile NativeViewFromEnvironment(const char* variable) {
    const char* value = std::getenv(variable);
    if (value == nullptr) {
        throw std::runtime_error(std::string(variable) +
                                 " is not set: run tests/wow64/native-view-test.sh");
    }
    std::vector<std::string> fields;
    const std::string text = value;
    for (std::size_t begin = 0;;) {
        const std::size_t end = text.find('|', begin);
        fields.push_back(text.substr(begin, end - begin));
        if (end == std::string::npos) {
            break;
        }
        begin = end + 1;
    }
    if (fields.size() != 4) {
        throw std::runtime_error(std::string(variable) + " is malformed: " + value);
    }
    return {fields[0], std::stoll(fields[1]), fields[2], fields[3]};
}

}  // namespace testing_support
