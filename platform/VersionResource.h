#pragma once
// Reads the version resource of a Windows program file (PE, 32-bit or
// 64-bit) without the operating system; VersionBlock.h answers queries on
// it. The files are untrusted: every offset and length is checked against
// the file, and anything malformed reads as "no version information".

#include <cstdint>
#include <string>
#include <vector>

namespace platform::version {

// The VS_VERSIONINFO block of the file, as the platform picks it among
// several (language-neutral, else US English, else the first); empty when
// the file has none or is not a well-formed program file.
std::vector<std::uint8_t> ReadVersionResource(const std::string& path);

}  // namespace platform::version
