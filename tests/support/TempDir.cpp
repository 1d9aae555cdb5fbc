#include "tests/support/TempDir.h"

#ifdef _WIN32
#include <windows.h>
#endif

#include <fstream>
#include <random>
#include <stdexcept>

#include "platform/Utf8Path.h"

namespace testing_support {
namespace fs = std::filesystem;
using platform::PathFromUtf8;

namespace {

std::string ToUtf8(const fs::path& path) {
    return platform::Utf8FromPath(path);
}

void WriteBytes(const fs::path& path, const Bytes& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    if (!out) {
        throw std::runtime_error("cannot write " + ToUtf8(path));
    }
}

}  // namespace

TempDir::TempDir() {
    std::random_device entropy;
    for (int attempt = 0; attempt < 100; ++attempt) {
        root_ = fs::temp_directory_path() / ("crc32check-test-" + std::to_string(entropy()));
        if (fs::create_directory(root_)) {
            return;
        }
    }
    throw std::runtime_error("cannot create a temporary directory");
}

TempDir::~TempDir() {
    std::error_code ignored;  // what cannot be removed stays in the temp directory
#ifdef _WIN32
    // Hidden and read-only marks would stop the removal on Windows.
    for (const auto& entry : fs::recursive_directory_iterator(root_, ignored)) {
        SetFileAttributesW(entry.path().c_str(), FILE_ATTRIBUTE_NORMAL);
    }
#endif
    fs::remove_all(root_, ignored);
}

std::string TempDir::PathOf(const std::string& name) const {
    return ToUtf8(root_ / PathFromUtf8(name));
}

std::string TempDir::Write(const std::string& name, const Bytes& bytes) const {
    WriteBytes(root_ / PathFromUtf8(name), bytes);
    return PathOf(name);
}

std::string TempDir::WriteHidden(const std::string& name, const Bytes& bytes) const {
#ifdef _WIN32
    const std::string path = Write(name, bytes);
    SetFileAttributesW(PathFromUtf8(path).c_str(), FILE_ATTRIBUTE_HIDDEN);
    return path;
#else
    return Write("." + name, bytes);
#endif
}

std::string TempDir::MakeDirectory(const std::string& name) const {
    fs::create_directory(root_ / PathFromUtf8(name));
    return PathOf(name);
}

Bytes RandomBytes(std::size_t count, std::uint32_t seed) {
    std::mt19937 generator(seed);
    Bytes bytes(count);
    for (auto& byte : bytes) {
        byte = static_cast<std::uint8_t>(generator());
    }
    return bytes;
}

Bytes BytesOf(const std::string& text) {
    return Bytes(text.begin(), text.end());
}

}  // namespace testing_support
