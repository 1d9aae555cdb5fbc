// Throughput of the checksum engine: in memory at several sizes, and over a
// cached file beside a bare loop of 8,192-byte reads of the same file.
// A measuring tool: it prints figures and judges nothing.

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <unistd.h>
#endif

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <vector>

#include "engine/cBinaryFileStream.h"
#include "engine/cCRC32.h"

namespace {

constexpr std::size_t kFileSize = std::size_t{256} << 20;
constexpr std::size_t kBlock = 8192;

std::vector<std::uint8_t> RandomBytes(std::size_t count) {
    std::mt19937 generator(12345);
    std::vector<std::uint8_t> bytes(count);
    for (auto& byte : bytes) {
        byte = static_cast<std::uint8_t>(generator());
    }
    return bytes;
}

// The benchmark file: written once, read once so it sits in the page cache,
// removed at exit.
class BenchFile {
public:
    BenchFile() : path_(std::filesystem::temp_directory_path() / "crc32check-bench.bin") {
        const auto data = RandomBytes(kFileSize);
        std::ofstream(path_, std::ios::binary)
            .write(reinterpret_cast<const char*>(data.data()), data.size());
        BareReadLoop();
    }
    ~BenchFile() { std::filesystem::remove(path_); }

    std::string Utf8Path() const {
        const auto text = path_.u8string();
        return std::string(text.begin(), text.end());
    }

    // Reads the whole file in 8,192-byte blocks with the system's own call
    // and nothing else: the floor for any checksum of the file.
    std::size_t BareReadLoop() const {
        std::vector<std::uint8_t> block(kBlock);
        std::size_t total = 0;
#ifdef _WIN32
        const HANDLE file = CreateFileW(path_.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                        OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
        DWORD got = 0;
        while (ReadFile(file, block.data(), kBlock, &got, nullptr) && got > 0) {
            total += got;
        }
        CloseHandle(file);
#else
        const int file = open(path_.c_str(), O_RDONLY);
        ssize_t got = 0;
        while ((got = read(file, block.data(), kBlock)) > 0) {
            total += static_cast<std::size_t>(got);
        }
        close(file);
#endif
        return total;
    }

private:
    std::filesystem::path path_;
};

const BenchFile& TheFile() {
    static const BenchFile file;
    return file;
}

void ByteArrayCrc32(benchmark::State& state) {
    const auto size = static_cast<std::size_t>(state.range(0));
    const std::size_t offset = static_cast<std::size_t>(state.range(1));
    const auto data = RandomBytes(size + offset);
    const std::span<const std::uint8_t> input(data.data() + offset, size);
    const cCRC32 crc;
    for (auto _ : state) {
        benchmark::DoNotOptimize(crc.GetByteArrayCrc32(input));
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * size));
}
BENCHMARK(ByteArrayCrc32)
    ->ArgNames({"bytes", "offset"})
    ->ArgsProduct({{64, 1024, 8192, 1 << 20}, {0, 1}});

void FileCrc32(benchmark::State& state) {
    const std::string path = TheFile().Utf8Path();
    const cCRC32 crc;
    for (auto _ : state) {
        cBinaryFileStream stream;
        stream.file(path);
        benchmark::DoNotOptimize(crc.GetFileCrc32(stream));
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kFileSize));
}

void BareReadLoop(benchmark::State& state) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(TheFile().BareReadLoop());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kFileSize));
}

// Interleaved, so that both see the same machine state.
BENCHMARK(BareReadLoop)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(FileCrc32)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BareReadLoop)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(FileCrc32)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    TheFile();  // written and cached before anything is timed
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
