#pragma once
// The file the benchmarks read: 256 MiB of random bytes in the temporary
// folder, written once, read once so that it sits in the page cache, and
// removed at exit; and the bare loop of 8,192-byte reads that every way of
// checking it is compared with.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

namespace bench_support {

inline constexpr std::size_t kFileSize = std::size_t{256} << 20;

using BlockFunction = std::uint32_t (*)(std::uint32_t crc, const std::uint8_t* data,
                                        std::size_t length);

class BenchFile {
public:
    BenchFile();
    ~BenchFile();
    BenchFile(const BenchFile&) = delete;
    BenchFile& operator=(const BenchFile&) = delete;

    std::string Utf8Path() const;

    // Reads the whole file in 8,192-byte blocks with the system's own call,
    // handing each block to `process` when there is one: without it, the
    // floor for any checksum of the file.
    std::uint32_t ReadLoop(BlockFunction process) const;

private:
    std::filesystem::path path_;
};

// A steady-clock interval in seconds, as the benchmarks sum them.
inline double Seconds(std::chrono::steady_clock::duration interval) {
    return std::chrono::duration<double>(interval).count();
}

// The one file, made on first use.
const BenchFile& TheFile();

// A benchmark program's main: the file written and cached before anything
// is timed, then the benchmarks the command line selects. "--busy N" keeps
// N threads spinning beside them for the whole run, for figures on a busy
// machine.
int RunBenchmarks(int argc, char** argv);

}  // namespace bench_support
