// The window's whole check, from the click on "Check CRC32" to the result
// in its boxes, over the cached benchmark file, against the bare loop of
// 8,192-byte ReadFile calls, interleaved round by round so that both see the
// same machine state. A measuring tool: it prints figures and judges
// nothing (a wrong or failed check ends the run with an error).

#include <windows.h>

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "bench/BenchFile.h"
#include "engine/cBinaryFileStream.h"
#include "engine/cCRC32.h"
#include "forms/ErrorPresenter.h"
#include "report/DisplayFormat.h"
#include "window/frmTestCRC32.h"

namespace {

using bench_support::kFileSize;
using bench_support::Seconds;
using bench_support::TheFile;

std::string failure;

void RecordError(const platform::RuntimeError& error) {
    failure = error.Description();
}

void WindowCheckRound(benchmark::State& state) {
    const std::string path = TheFile().Utf8Path();
    cBinaryFileStream stream;
    stream.file(path);
    const std::string expected = report::CrcText(cCRC32().GetFileCrc32(stream));
    stream.Dispose();

    const forms::ErrorPresenter previous = forms::SetErrorPresenter(&RecordError);
    frmTestCRC32 window;
    window.Show();
    window.Form().PumpMessages();
    const HWND check = window.Form().Control("cmdHash");
    double bare = 0, checked = 0;
    for (auto _ : state) {
        window.Form().SetText("txtFileName", path);
        window.Form().SetText("txtCRC32", "");
        const auto t0 = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(TheFile().ReadLoop(nullptr));
        const auto t1 = std::chrono::steady_clock::now();
        // The button's click runs the whole check and returns with the
        // result in the boxes.
        SendMessageW(check, BM_CLICK, 0, 0);
        const auto t2 = std::chrono::steady_clock::now();
        if (!failure.empty() || window.Form().Text("txtCRC32") != expected) {
            state.SkipWithError(("the check failed: " + failure).c_str());
            break;
        }
        bare += Seconds(t1 - t0);
        checked += Seconds(t2 - t1);
        state.SetIterationTime(Seconds(t2 - t1));
    }
    forms::SetErrorPresenter(previous);
    const double rounds = static_cast<double>(state.iterations());
    state.counters["read_GBps"] = kFileSize * rounds / bare / 1e9;
    state.counters["check_GBps"] = kFileSize * rounds / checked / 1e9;
    state.counters["check/read"] = checked / bare;
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kFileSize));
}
BENCHMARK(WindowCheckRound)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(3.0);

}  // namespace

int main(int argc, char** argv) {
    return bench_support::RunBenchmarks(argc, argv);
}
