#pragma once
// Queries on a version block (VS_VERSIONINFO), answered the way the
// platform's version library answers them. The block is untrusted: every
// length in it is checked against its parent's, and a malformed part reads
// as a path that is not there.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace platform::version {

struct Value {
    std::size_t offset;  // of the value inside the block
    std::size_t bytes;   // its length in bytes
    bool isText;         // UTF-16 text, NUL-terminated within `bytes`
};

// The value at `subBlock` ("\VarFileInfo\Translation",
// "\StringFileInfo\040904B0\FileVersion", "\" for the fixed record); keys
// compare without regard to case. Nothing when the path is not there.
std::optional<Value> FindValue(std::span<const std::uint8_t> block, std::string_view subBlock);

// The length of the block at the front of `bytes`, as its root node
// (VS_VERSIONINFO) gives it, when that is a whole node header and lies
// within `bytes`; 0 otherwise.
std::size_t BlockLength(std::span<const std::uint8_t> bytes);

}  // namespace platform::version
