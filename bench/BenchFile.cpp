#include "bench/BenchFile.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <unistd.h>
#endif

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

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

namespace {

// Threads that keep cores busy with work of their own for the whole run,
// as a machine that also compiles or encodes does: every contender and its
// baseline then compete with them alike.
class BusyCores {
public:
    explicit BusyCores(int count) {
        for (int i = 0; i < count; ++i) {
            threads_.emplace_back([this] {
                std::uint64_t x = 1;
                while (!stop_.load(std::memory_order_relaxed)) {
                    x = x * 6364136223846793005u + 1442695040888963407u;
                }
                benchmark::DoNotOptimize(x);
            });
        }
    }
    ~BusyCores() {
        stop_.store(true);
        for (std::thread& thread : threads_) {
            thread.join();
        }
    }
    BusyCores(const BusyCores&) = delete;
    BusyCores& operator=(const BusyCores&) = delete;

private:
    std::atomic<bool> stop_{false};
    std::vector<std::thread> threads_;
};

// Takes "--busy N" or "--busy=N" out of the arguments; answers N, 0 without.
int TakeBusyOption(int& argc, char** argv) {
    int busy = 0;
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--busy") == 0 && i + 1 < argc) {
            busy = std::atoi(argv[++i]);
        } else if (std::strncmp(argv[i], "--busy=", 7) == 0) {
            busy = std::atoi(argv[i] + 7);
        } else {
            argv[kept++] = argv[i];
        }
    }
    argc = kept;
    return busy;
}

}  // namespace

int RunBenchmarks(int argc, char** argv) {
    const int busy = TakeBusyOption(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    TheFile();
    {
        const BusyCores spinners(busy);
        if (busy > 0) {
            benchmark::AddCustomContext("busy", std::to_string(busy) + " spinning threads");
        }
        benchmark::RunSpecifiedBenchmarks();
    }
    benchmark::Shutdown();
    return 0;
}

}  // namespace bench_support
