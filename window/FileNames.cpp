#include "window/FileNames.h"

std::string NameFromBox(const std::string& text) {
    if (text.size() >= 2 && text.front() == '"' && text.back() == '"') {
        return text.substr(1, text.size() - 2);
    }
    return text;
}

std::string NameFromCommandLine(const std::string& argument) {
    if (argument.size() >= 2 && argument.back() == '"' && argument.front() != '"') {
        return NameFromBox(argument.substr(0, argument.size() - 1) + '\\');
    }
    return NameFromBox(argument);
}
