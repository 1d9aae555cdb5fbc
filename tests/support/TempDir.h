#pragma once
// A scratch directory for one test, removed with everything in it when the
// test ends, and small helpers to fill it.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace testing_support {

using Bytes = std::vector<std::uint8_t>;

class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    // The path of `name` inside the directory, as UTF-8 text.
    std::string PathOf(const std::string& name) const;
    // Writes `bytes` to `name` and answers its UTF-8 path.
    std::string Write(const std::string& name, const Bytes& bytes) const;
    // Writes a file that the directory look-up must not see: a dot file on
    // POSIX, a file with the hidden attribute on Windows.
    std::string WriteHidden(const std::string& name, const Bytes& bytes) const;
    // Creates a subdirectory and answers its UTF-8 path.
    std::string MakeDirectory(const std::string& name) const;

    const std::filesystem::path& Root() const { return root_; }

private:
    std::filesystem::path root_;
};

// Deterministic pseudo-random bytes.
Bytes RandomBytes(std::size_t count, std::uint32_t seed);
// The bytes of `text`.
Bytes BytesOf(const std::string& text);

}  // namespace testing_support
