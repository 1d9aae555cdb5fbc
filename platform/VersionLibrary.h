#pragma once
// The version library's three calls, in portable types: on Windows the
// system's own (the ANSI entry points), elsewhere our reader of program
// files. Same contract: ask the size, fill a block of that size, query it;
// a queried text comes back in the ANSI code page (UTF-8 elsewhere) and
// lies inside the block.

#include <cstddef>
#include <cstdint>

namespace platform {

// The size of the version information of `path` (in the ANSI code page),
// 0 when it has none.
std::uint32_t GetFileVersionInfoSizeA(const char* path, std::uint32_t* handle);
// Fills `block` (of the size the first call gave); false when it cannot.
bool GetFileVersionInfoA(const char* path, std::uint32_t handle, std::uint32_t size, void* block);
// Points `value` at the value of `subBlock` and gives its length; false
// when the path is not in the block.
bool VerQueryValueA(void* block, const char* subBlock, void** value, std::uint32_t* length);

// The same three calls over our own reader of program files, on every
// system: what the calls above use where there is no version library.
namespace reader {
// The size of the block for a resource of `resourceBytes`.
std::uint32_t BlockSizeFor(std::size_t resourceBytes);
std::uint32_t GetFileVersionInfoSizeA(const char* path, std::uint32_t* handle);
bool GetFileVersionInfoA(const char* path, std::uint32_t handle, std::uint32_t size, void* block);
bool VerQueryValueA(void* block, const char* subBlock, void** value, std::uint32_t* length);
}  // namespace reader

}  // namespace platform
