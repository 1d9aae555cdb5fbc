#include "platform/VersionLibrary.h"

// POSIX has no version library: our reader of program files stands in.
namespace platform {

std::uint32_t GetFileVersionInfoSizeA(const char* path, std::uint32_t* handle) {
    return reader::GetFileVersionInfoSizeA(path, handle);
}

bool GetFileVersionInfoA(const char* path, std::uint32_t handle, std::uint32_t size, void* block) {
    return reader::GetFileVersionInfoA(path, handle, size, block);
}

bool VerQueryValueA(void* block, const char* subBlock, void** value, std::uint32_t* length) {
    return reader::VerQueryValueA(block, subBlock, value, length);
}

}  // namespace platform
