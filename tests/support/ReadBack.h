#pragma once
// What a program wrote to a temporary file standing in for its output.

#include <cstdio>
#include <string>

namespace testing_support {

// All of `file` from its start; the file stays open.
inline std::string ReadBack(std::FILE* file) {
    std::rewind(file);
    std::string text;
    for (int c; (c = std::fgetc(file)) != EOF;) {
        text += static_cast<char>(c);
    }
    return text;
}

}  // namespace testing_support
