#pragma once
// The name that stands for standard input where a FILE or a LIST is given.
// Only a command-line operand means standard input this way: a name read
// from a list or found in a tree is always a file of that name.

#include <string_view>

namespace cli {

inline constexpr const char* kStandardInput = "-";

inline bool IsStandardInput(std::string_view operand) {
    return operand == kStandardInput;
}

}  // namespace cli
