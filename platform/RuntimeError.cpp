#include "platform/RuntimeError.h"

#include <algorithm>
#include <array>
#include <utility>

#include "platform/Application.h"

namespace platform {
namespace {

struct StandardError {
    std::int32_t number;
    std::string_view description;
};

// The runtime's own wording, kept exactly: callers and users recognise these.
constexpr std::array kStandardErrors{
    StandardError{3, "Return without GoSub"},
    StandardError{5, "Invalid procedure call or argument"},
    StandardError{6, "Overflow"},
    StandardError{7, "Out of memory"},
    StandardError{9, "Subscript out of range"},
    StandardError{11, "Division by zero"},
    StandardError{13, "Type mismatch"},
    StandardError{51, "Internal error"},
    StandardError{52, "Bad file name or number"},
    StandardError{53, "File not found"},
    StandardError{54, "Bad file mode"},
    StandardError{55, "File already open"},
    StandardError{57, "Device I/O error"},
    StandardError{58, "File already exists"},
    StandardError{61, "Disk full"},
    StandardError{62, "Input past end of file"},
    StandardError{63, "Bad record number"},
    StandardError{67, "Too many files"},
    StandardError{68, "Device unavailable"},
    StandardError{70, "Permission denied"},
    StandardError{71, "Disk not ready"},
    StandardError{74, "Can't rename with different drive"},
    StandardError{75, "Path/File access error"},
    StandardError{76, "Path not found"},
    StandardError{91, "Object variable or With block variable not set"},
    StandardError{380, "Invalid property value"},
    StandardError{424, "Object required"},
    StandardError{438, "Object doesn't support this property or method"},
    StandardError{521, "Can't open Clipboard"},
};

constexpr std::string_view kUnknownError = "Application-defined or object-defined error";

}  // namespace

std::string_view StandardDescription(std::int32_t number) {
    const auto found =
        std::find_if(kStandardErrors.begin(), kStandardErrors.end(),
                     [number](const StandardError& e) { return e.number == number; });
    return found != kStandardErrors.end() ? found->description : kUnknownError;
}

RuntimeError::RuntimeError(std::int32_t number, std::string source, std::string description)
    : std::runtime_error(description.empty() ? std::string(StandardDescription(number))
                                             : description),
      number_(number),
      source_(std::move(source)),
      description_(what()) {}

void RaiseRuntimeError(std::int32_t number) {
    throw RuntimeError(number, ExecutableName());
}

void RaiseError(std::int32_t number, std::string source, std::string description) {
    throw RuntimeError(number, std::move(source), std::move(description));
}

}  // namespace platform
