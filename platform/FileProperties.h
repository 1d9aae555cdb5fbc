#pragma once
// The version library's three entry points, in portable types and UTF-8:
// the functions the version lookup calls. Two libraries keep this
// contract: the system's own (Windows' version library, through its wide
// entry points; where there is none, our reader) and our reader of program
// files, on every system. Ask the size, fill a block of that size, query
// it; a queried text comes back in UTF-8 and lies inside the block, valid
// until the next query.

#include <cstdint>

namespace platform {

struct FileProperties {
    // The size of the block for the version information of `path` (UTF-8),
    // 0 when it has none.
    std::uint32_t (*GetFileVersionInfoSizeA)(const char* path, std::uint32_t* handle);
    // Fills `block` (of the size the first call gave); false when it cannot.
    bool (*GetFileVersionInfoA)(const char* path, std::uint32_t handle, std::uint32_t size,
                                void* block);
    // Points `value` at the value of `subBlock` and gives its length; false
    // when the path is not in the block.
    bool (*VerQueryValueA)(void* block, const char* subBlock, void** value, std::uint32_t* length);
};

// The system's version library; our reader where the system has none.
const FileProperties& SystemFileProperties();

// Our reader of program files, on every system.
const FileProperties& ReaderFileProperties();

}  // namespace platform
