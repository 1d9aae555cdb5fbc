#include "bench/BenchFile.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <unistd.h>
#endif

#include <benchmark/benchmark.h>

#include <fstream>

#include "platform/Utf8Path.h"
#include "tests/support/TempDir.h"

namespace bench_support {
namespace {

constexpr std::size_t kBlock = 8192;
constexpr std::uint32_t kSeed = 12345;

}  // namespace

BenchFile::BenchFile() : path_(std::filesystem::temp_directory_path() / "crc32check-bench.bin") {
    const auto data = testing_support::RandomBytes(kFileSize, kSeed);
    std::ofstream(path_, std::ios::binary)
        .write(reinterpret_cast<const char*>(data.data()),
               static_cast<std::streamsize>(data.size()));
    ReadLoop(nullptr);
}

BenchFile::~BenchFile() {
    std::filesystem::remove(path_);
}

std::string BenchFile::Utf8Path() const {
    return platform::Utf8FromPath(path_);
}

std::uint32_t BenchFile::ReadLoop(BlockFunction process) const {
    alignas(64) std::uint8_t block[kBlock];
    std::uint32_t crc = 0;
#ifdef _WIN32
    const HANDLE file = CreateFileW(path_.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                    OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    DWORD got = 0;
    while (ReadFile(file, block, kBlock, &got, nullptr) && got > 0) {
        crc = process ? process(crc, block, got) : crc + got;
    }
    CloseHandle(file);
#else
    const int file = open(path_.c_str(), O_RDONLY);
    posix_fadvise(file, 0, 0, POSIX_FADV_SEQUENTIAL);
    ssize_t got = 0;
    while ((got = read(file, block, kBlock)) > 0) {
        crc = process ? process(crc, block, static_cast<std::size_t>(got))
                      : crc + static_cast<std::uint32_t>(got);
    }
    close(file);
#endif
    return crc;
}

const BenchFile& TheFile() {
    static const BenchFile file;
    return file;
}

int RunBenchmarks(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    TheFile();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

}  // namespace bench_support
