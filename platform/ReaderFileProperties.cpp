#include "platform/FileProperties.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "platform/VersionBlock.h"
#include "platform/VersionResource.h"

namespace platform {
namespace {

// The block is the resource followed by room for texts converted to UTF-8:
// a text of n units at offset o of the resource is written at resource size
// + 2 o. Its UTF-8 form (at most three bytes a unit, plus a NUL) fits before
// the next text's place, since o + 2 n lies within the resource; the one
// byte more at the end holds the NUL of an empty text that ends the
// resource.

std::uint32_t ResourceSize(const void* block) {
    const auto* bytes = static_cast<const std::uint8_t*>(block);
    return static_cast<std::uint32_t>(bytes[0] | bytes[1] << 8);
}

std::size_t PutUtf8(char32_t c, char* out) {
    if (c < 0x80) {
        out[0] = static_cast<char>(c);
        return 1;
    }
    if (c < 0x800) {
        out[0] = static_cast<char>(0xC0 | c >> 6);
        out[1] = static_cast<char>(0x80 | (c & 0x3F));
        return 2;
    }
    if (c < 0x10000) {
        out[0] = static_cast<char>(0xE0 | c >> 12);
        out[1] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out[2] = static_cast<char>(0x80 | (c & 0x3F));
        return 3;
    }
    out[0] = static_cast<char>(0xF0 | c >> 18);
    out[1] = static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out[2] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out[3] = static_cast<char>(0x80 | (c & 0x3F));
    return 4;
}

// Writes the UTF-16 text at `from` (up to its NUL, at most `units`) as
// UTF-8 with a NUL at `to`; answers the bytes written without the NUL.
// A lone surrogate becomes U+FFFD.
std::size_t ToUtf8(const std::uint8_t* from, std::size_t units, char* to) {
    std::size_t written = 0;
    for (std::size_t i = 0; i < units; ++i) {
        char32_t c = static_cast<char32_t>(from[2 * i] | from[2 * i + 1] << 8);
        if (c == 0) {
            break;
        }
        if (c >= 0xD800 && c < 0xDC00 && i + 1 < units) {
            const char32_t low = static_cast<char32_t>(from[2 * i + 2] | from[2 * i + 3] << 8);
            if (low >= 0xDC00 && low < 0xE000) {
                c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
                ++i;
            }
        }
        if (c >= 0xD800 && c < 0xE000) {
            c = 0xFFFD;
        }
        written += PutUtf8(c, to + written);
    }
    to[written] = '\0';
    return written;
}

std::uint32_t BlockSizeFor(std::size_t resourceBytes) {
    return static_cast<std::uint32_t>(resourceBytes * 3 + 1);
}

std::uint32_t GetFileVersionInfoSizeA(const char* path, std::uint32_t* handle) {
    *handle = 0;
    const auto resource = version::ReadVersionResource(path);
    return resource.empty() ? 0 : BlockSizeFor(resource.size());
}

bool GetFileVersionInfoA(const char* path, std::uint32_t, std::uint32_t size, void* block) {
    const auto resource = version::ReadVersionResource(path);
    if (resource.empty() || size < BlockSizeFor(resource.size())) {
        return false;
    }
    std::memcpy(block, resource.data(), resource.size());
    std::memset(static_cast<std::uint8_t*>(block) + resource.size(), 0, size - resource.size());
    return true;
}

bool VerQueryValueA(void* block, const char* subBlock, void** value, std::uint32_t* length) {
    auto* bytes = static_cast<std::uint8_t*>(block);
    const std::uint32_t resourceSize = ResourceSize(block);
    const auto found = version::FindValue({bytes, resourceSize}, subBlock);
    if (!found) {
        *value = nullptr;
        *length = 0;
        return false;
    }
    if (!found->isText) {
        *value = bytes + found->offset;
        *length = static_cast<std::uint32_t>(found->bytes);
        return true;
    }
    char* text = reinterpret_cast<char*>(bytes + resourceSize + 2 * found->offset);
    *value = text;
    *length = static_cast<std::uint32_t>(ToUtf8(bytes + found->offset, found->bytes / 2, text) + 1);
    return true;
}

}  // namespace

const FileProperties& ReaderFileProperties() {
    static constexpr FileProperties kReader{&GetFileVersionInfoSizeA, &GetFileVersionInfoA,
                                            &VerQueryValueA};
    return kReader;
}

}  // namespace platform
