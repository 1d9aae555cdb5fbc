#pragma once
// Reads the version resource of a Windows program file (PE, 32-bit or
// 64-bit) without the operating system, and answers queries on it the way
// the platform's version library does. The files are untrusted: every
// offset and length is checked against the file, and anything malformed
// reads as "no version information".

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace platform::version {

// The VS_VERSIONINFO block of the file, as the platform picks it among
// several (language-neutral, else US English, else the first); empty when
// the file has none or is not a well-formed program file.
std::vector<std::uint8_t> ReadVersionResource(const std::string& path);

struct Value {
    std::size_t offset;  // of the value inside the block
    std::size_t bytes;   // its length in bytes
    bool isText;         // UTF-16 text, NUL-terminated within `bytes`
};

// The value at `subBlock` ("\VarFileInfo\Translation",
// "\StringFileInfo\040904B0\FileVersion", "\" for the fixed record); keys
// compare without regard to case. Nothing when the path is not there.
std::optional<Value> FindValue(std::span<const std::uint8_t> block, std::string_view subBlock);

}  // namespace platform::version
