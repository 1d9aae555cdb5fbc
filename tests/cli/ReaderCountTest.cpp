// How many readers the run keeps, on simulated devices and a simulated
// clock: the readers read 16 MiB files, 256 KiB at a time, each file
// contiguous and far from the others, as many readers as the count says.

#include "cli/ReaderCount.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <deque>
#include <iostream>
#include <string>
#include <vector>

#include "tests/support/SimulatedDevice.h"

namespace {

using testing_support::SimulatedDevice;

constexpr std::int64_t kFileBytes = 16 << 20;
constexpr std::int64_t kReadBytes = 256 << 10;
constexpr std::int64_t kFilesApart = std::int64_t{1} << 30;
constexpr unsigned kCores = 2;
constexpr unsigned kMost = 16;

struct SpanFigures {
    unsigned count = 0;    // the readers during the span
    double megabytes = 0;  // per second
};

// Where a read is served: a device, or the processor itself (a source that
// takes processor time, shared by the readers, rather than waiting).
struct Source {
    SimulatedDevice* device = nullptr;
    std::int64_t processorNs = 0;  // per read, when there is no device
    // Processor time a read takes beside the device's (the checksum).
    std::int64_t checksumNs = 25'000;
};

struct Reader {
    bool busy = false;
    std::int64_t doneAt = 0;
    std::int64_t file = -1;
    std::int64_t offset = 0;
};

// Runs `spans` spans of the controller over `source`; answers each span's
// count and rate.
std::vector<SpanFigures> Simulate(Source source, unsigned spans) {
    cli::ReaderCount count(kCores, kMost);
    std::vector<Reader> readers(kMost);
    std::deque<std::pair<std::int64_t, std::int64_t>> started;  // files left part read
    std::int64_t nextFile = 0;
    std::int64_t now = 0;
    std::vector<SpanFigures> figures;
    for (unsigned span = 0; span < spans; ++span) {
        const std::int64_t end = now + cli::ReaderCount::SpanLength(span).count();
        const unsigned active = count.Count();
        std::int64_t work = 0;
        std::int64_t processor = 0;
        for (;;) {
            // The reader whose read is done first, or an idle one, reads on.
            Reader* reader = nullptr;
            for (unsigned i = 0; i < active; ++i) {
                Reader& r = readers[i];
                if (!r.busy) {
                    r.doneAt = now;
                }
                if (reader == nullptr || r.doneAt < reader->doneAt) {
                    reader = &r;
                }
            }
            if (reader->doneAt >= end) {
                break;
            }
            const std::int64_t at = reader->doneAt;
            if (reader->busy) {
                work += kReadBytes;
                processor += source.checksumNs;
                reader->offset += kReadBytes;
            }
            if (reader->file < 0 || reader->offset == kFileBytes) {
                if (!started.empty()) {
                    std::tie(reader->file, reader->offset) = started.front();
                    started.pop_front();
                } else {
                    reader->file = nextFile++;
                    reader->offset = 0;
                }
            }
            const std::int64_t position = reader->file * kFilesApart + reader->offset;
            std::int64_t done = 0;
            if (source.device != nullptr) {
                done = source.device->Serve(at, position, kReadBytes) + source.checksumNs;
            } else {
                // The processors shared: each read takes longer once the
                // readers outnumber them, and the time is the processor's.
                const std::int64_t share = std::max<std::int64_t>(1, active / kCores);
                done = at + source.processorNs * share;
                processor += source.processorNs;
            }
            reader->busy = true;
            reader->doneAt = done;
        }
        // Readers the count lets go hand their files back, part read, once
        // their read is done (its bytes count in the next span).
        const double seconds = static_cast<double>(end - now) / 1e9;
        figures.push_back({active, static_cast<double>(work) / seconds / 1e6});
        const unsigned next = count.Step(
            {std::chrono::nanoseconds(end - now), work, std::chrono::nanoseconds(processor)});
        for (unsigned i = next; i < active; ++i) {
            Reader& r = readers[i];
            if (r.file >= 0) {
                started.emplace_back(r.file, r.offset + (r.busy ? kReadBytes : 0));
            }
            r = Reader{};
        }
        now = end;
    }
    return figures;
}

std::string Trace(const std::vector<SpanFigures>& figures) {
    std::string text;
    for (const SpanFigures& span : figures) {
        text += std::to_string(span.count) + ":" +
                std::to_string(static_cast<int>(span.megabytes)) + " ";
    }
    return text;
}

// The spans from `from` on at `count` readers.
double ShareAt(const std::vector<SpanFigures>& figures, std::size_t from, unsigned count,
               bool orMore) {
    std::size_t at = 0;
    for (std::size_t i = from; i < figures.size(); ++i) {
        at += orMore ? figures[i].count >= count : figures[i].count == count;
    }
    return static_cast<double>(at) / static_cast<double>(figures.size() - from);
}

// One head: every reader but one makes each read a seek. From the fourth
// span on the count is one but for a rare try of two (each try waits twice
// as long as the last), and a run ends at one.
TEST(ReaderCount, ASpinningDiskSettlesOnOneReader) {
    SimulatedDevice disk(SimulatedDevice::kSpinningDisk);
    const auto figures = Simulate({&disk}, 60);
    std::cout << "spinning disk (readers:MB/s per span): " << Trace(figures) << "\n";
    EXPECT_EQ(figures[3].count, 1u) << Trace(figures);
    EXPECT_GE(ShareAt(figures, 3, 1, false), 0.85) << Trace(figures);
    EXPECT_EQ(figures.back().count, 1u) << Trace(figures);
}

// Many queues: each reader adds its reads' worth. The count doubles while
// that pays and holds at eight or more from the fifth span on.
TEST(ReaderCount, ADeviceWithManyQueuesGetsManyReaders) {
    SimulatedDevice ssd(SimulatedDevice::kManyQueues);
    const auto figures = Simulate({&ssd}, 60);
    std::cout << "many queues (readers:MB/s per span): " << Trace(figures) << "\n";
    EXPECT_GE(figures[4].count, 8u) << Trace(figures);
    EXPECT_GE(ShareAt(figures, 4, 8, true), 0.9) << Trace(figures);
    EXPECT_LE(figures.back().count, kMost);
}

// Readers that keep the processors busy never gain company: more would only
// queue for the processors, and no step up is tried.
TEST(ReaderCount, AStarvedProcessorNeverGrowsTheCount) {
    const auto figures = Simulate({nullptr, 200'000, 0}, 60);
    for (const SpanFigures& span : figures) {
        EXPECT_LE(span.count, kCores) << Trace(figures);
    }
}

// A shortage of descriptors lowers the count for good: later spans that
// would pay for more readers never lift it above the lowered count.
TEST(ReaderCount, FewerReadersForWantOfDescriptorsStayFewer) {
    cli::ReaderCount count(kCores, kMost);
    EXPECT_TRUE(count.Lower());
    EXPECT_EQ(count.Count(), 1u);
    EXPECT_FALSE(count.Lower());
    std::int64_t work = 1 << 20;
    for (unsigned span = 0; span < 20; ++span) {
        work *= 2;  // every step would pay
        EXPECT_EQ(count.Step({std::chrono::milliseconds(100), work, {}}), 1u);
    }
}

}  // namespace
