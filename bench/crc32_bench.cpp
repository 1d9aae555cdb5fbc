// Throughput of the checksum engine: in memory at several sizes, and over a
// cached file against a bare loop of 8,192-byte reads of the same file. On
// the host, ISA-L and zlib run beside it as baselines. A measuring tool: it
// prints figures and judges nothing.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#ifdef HAVE_BASELINES
#include <isa-l/crc.h>
#include <zlib.h>
#endif

#include "bench/BenchFile.h"
#include "engine/cBinaryFileStream.h"
#include "engine/cCRC32.h"
#include "engine/kernels/Kernels.h"
#include "tests/support/TempDir.h"

namespace {

constexpr std::uint32_t kSeed = 12345;

using bench_support::BenchFile;
using bench_support::BlockFunction;
using bench_support::kFileSize;
using bench_support::Seconds;
using bench_support::TheFile;

// Random bytes of the benchmark's size (argument 0) at its offset from a
// cache-line boundary (argument 1).
std::span<const std::uint8_t> Input(const benchmark::State& state) {
    const auto size = static_cast<std::size_t>(state.range(0));
    const auto offset = static_cast<std::size_t>(state.range(1));
    alignas(64) static std::uint8_t storage[(1 << 20) + 64];
    const auto data = testing_support::RandomBytes(size, kSeed);
    std::copy(data.begin(), data.end(), storage + offset);
    return {storage + offset, size};
}

void ByteArrayCrc32(benchmark::State& state) {
    const auto input = Input(state);
    const cCRC32 crc;
    state.SetLabel(crc.KernelName());
    for (auto _ : state) {
        benchmark::DoNotOptimize(crc.GetByteArrayCrc32(input));
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * input.size()));
}

#ifdef HAVE_BASELINES
std::uint32_t IsaL(std::uint32_t crc, const std::uint8_t* data, std::size_t length) {
    return crc32_gzip_refl(crc, data, length);
}
std::uint32_t Zlib(std::uint32_t crc, const std::uint8_t* data, std::size_t length) {
    return static_cast<std::uint32_t>(crc32(crc, data, static_cast<uInt>(length)));
}

template <BlockFunction function>
void Baseline(benchmark::State& state) {
    const auto input = Input(state);
    for (auto _ : state) {
        benchmark::DoNotOptimize(function(0, input.data(), input.size()));
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * input.size()));
}
#endif

void Sizes(benchmark::internal::Benchmark* b) {
    b->ArgNames({"bytes", "offset"})->ArgsProduct({{64, 1024, 8192, 1 << 20}, {0, 1}});
}
BENCHMARK(ByteArrayCrc32)->Apply(Sizes);

// Each kernel this processor runs, forced, at the same sizes: how the
// kernels compare, whichever the calculator would pick.
void ForcedKernel(benchmark::State& state, const crc_kernels::Kernel* kernel) {
    const auto input = Input(state);
    static const crc_kernels::SliceTables tables = [] {
        crc_kernels::SliceTables t;
        crc_kernels::BuildSliceTables(t);
        return t;
    }();
    for (auto _ : state) {
        benchmark::DoNotOptimize(kernel->update(0xFFFFFFFFu, input, tables));
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * input.size()));
}

const int kForcedKernels = [] {
    for (const crc_kernels::Kernel& kernel : crc_kernels::AllKernels()) {
        if (kernel.available() && std::string_view(kernel.name) != "bytewise") {
            benchmark::RegisterBenchmark((std::string("Kernel/") + kernel.name).c_str(),
                                         ForcedKernel, &kernel)
                ->Apply(Sizes);
        }
    }
    return 0;
}();
#ifdef HAVE_BASELINES
BENCHMARK(Baseline<IsaL>)->Name("IsaL_crc32_gzip_refl")->Apply(Sizes);
BENCHMARK(Baseline<Zlib>)->Name("zlib_crc32")->Apply(Sizes);
#endif

// The calculator's own kernel called straight from the bare read loop,
// without the stream: what the checksum itself adds to reading.
std::uint32_t KernelOnly(std::uint32_t crc, const std::uint8_t* data, std::size_t length) {
    static const crc_kernels::SliceTables tables = [] {
        crc_kernels::SliceTables t;
        crc_kernels::BuildSliceTables(t);
        return t;
    }();
    static const crc_kernels::UpdateFunction update = crc_kernels::BestKernel().update;
    return update(crc, {data, length}, tables);
}

// One round reads the cached file with each contender in turn, so that all
// see the same machine state; the counters give each one's time divided by
// the bare read loop's.
void FileRound(benchmark::State& state) {
    const BenchFile& file = TheFile();
    const std::string path = file.Utf8Path();
    const cCRC32 crc;
    double bare = 0, engine = 0, kernel = 0;
#ifdef HAVE_BASELINES
    double isal = 0, zlib = 0;
#endif
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(file.ReadLoop(nullptr));
        auto t1 = std::chrono::steady_clock::now();
        cBinaryFileStream stream;
        stream.file(path);
        benchmark::DoNotOptimize(crc.GetFileCrc32(stream));
        auto t2 = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(file.ReadLoop(&KernelOnly));
        const auto tk = std::chrono::steady_clock::now();
        bare += Seconds(t1 - t0);
        engine += Seconds(t2 - t1);
        kernel += Seconds(tk - t2);
#ifdef HAVE_BASELINES
        benchmark::DoNotOptimize(file.ReadLoop(&IsaL));
        auto t3 = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(file.ReadLoop(&Zlib));
        auto t4 = std::chrono::steady_clock::now();
        isal += Seconds(t3 - tk);
        zlib += Seconds(t4 - t3);
#endif
        state.SetIterationTime(Seconds(t2 - t1));
    }
    const double rounds = static_cast<double>(state.iterations());
    state.counters["read_GBps"] = kFileSize * rounds / bare / 1e9;
    state.counters["crc_GBps"] = kFileSize * rounds / engine / 1e9;
    state.counters["crc/read"] = engine / bare;
    state.counters["kernel/read"] = kernel / bare;
#ifdef HAVE_BASELINES
    state.counters["isal/read"] = isal / bare;
    state.counters["zlib/read"] = zlib / bare;
#endif
    state.SetLabel(crc.KernelName());
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kFileSize));
}
BENCHMARK(FileRound)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(3.0);

}  // namespace

int main(int argc, char** argv) {
    return bench_support::RunBenchmarks(argc, argv);
}
