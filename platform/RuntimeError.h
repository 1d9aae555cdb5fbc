#pragma once
// The runtime error: the one exception type of the system. It carries the
// number, the source and the description that the top of an event presents.

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace platform {

class RuntimeError : public std::runtime_error {
public:
    // An empty description takes the runtime's standard text for the number.
    RuntimeError(std::int32_t number, std::string source, std::string description = {});

    std::int32_t Number() const noexcept { return number_; }
    const std::string& Source() const noexcept { return source_; }
    const std::string& Description() const noexcept { return description_; }

private:
    std::int32_t number_;
    std::string source_;
    std::string description_;
};

// The runtime's standard description for an error number; numbers it does
// not know get "Application-defined or object-defined error".
std::string_view StandardDescription(std::int32_t number);

// Raises a runtime error whose source is the application, as the runtime
// itself does for its own failures (file, clipboard, shell).
[[noreturn]] void RaiseRuntimeError(std::int32_t number);

// Raises an error with an explicit source; the description defaults as above.
[[noreturn]] void RaiseError(std::int32_t number, std::string source, std::string description = {});

// Error numbers the system raises or maps to, by name.
namespace errors {
inline constexpr std::int32_t InvalidArgument = 5;
inline constexpr std::int32_t Overflow = 6;
inline constexpr std::int32_t OutOfMemory = 7;
inline constexpr std::int32_t BadFileNameOrNumber = 52;
inline constexpr std::int32_t FileNotFound = 53;
inline constexpr std::int32_t BadFileMode = 54;
inline constexpr std::int32_t FileAlreadyOpen = 55;
inline constexpr std::int32_t DeviceIoError = 57;
inline constexpr std::int32_t FileAlreadyExists = 58;
inline constexpr std::int32_t DiskFull = 61;
inline constexpr std::int32_t InputPastEndOfFile = 62;
inline constexpr std::int32_t TooManyFiles = 67;
inline constexpr std::int32_t DeviceUnavailable = 68;
inline constexpr std::int32_t PermissionDenied = 70;
inline constexpr std::int32_t DiskNotReady = 71;
inline constexpr std::int32_t PathFileAccessError = 75;
inline constexpr std::int32_t PathNotFound = 76;
}  // namespace errors

}  // namespace platform
