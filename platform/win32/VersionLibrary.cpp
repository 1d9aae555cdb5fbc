#include "platform/VersionLibrary.h"

#include <windows.h>

#include <winver.h>

namespace platform {

std::uint32_t GetFileVersionInfoSizeA(const char* path, std::uint32_t* handle) {
    DWORD unused = 0;
    const DWORD size = ::GetFileVersionInfoSizeA(path, &unused);
    *handle = unused;
    return size;
}

bool GetFileVersionInfoA(const char* path, std::uint32_t handle, std::uint32_t size, void* block) {
    return ::GetFileVersionInfoA(path, handle, size, block) != 0;
}

bool VerQueryValueA(void* block, const char* subBlock, void** value, std::uint32_t* length) {
    UINT bytes = 0;
    const bool found = ::VerQueryValueA(block, subBlock, value, &bytes) != 0;
    *length = bytes;
    return found;
}

}  // namespace platform
