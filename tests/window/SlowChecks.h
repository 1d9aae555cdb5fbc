#pragma once
// A slow disk for the window's checks: each piece of a file is read as the
// system reads it, after a wait. A check of a file of a few MiB then lasts
// as long as a test wants to watch it, and the test needs no file as large
// as a check that long would read at the speed of memory (a sparse file of
// many GiB, which not every disk lets a program make).

#include <windows.h>

#include <chrono>
#include <memory>
#include <mutex>

#include "engine/PieceSource.h"
#include "platform/FileServices.h"
#include "window/CheckSource.h"

namespace testing_support {

class SlowChecks {
public:
    explicit SlowChecks(DWORD msPerPiece)
        : previous_(SetCheckSource([msPerPiece](std::int16_t fileNumber) {
              return std::make_unique<SlowSource>(fileNumber, msPerPiece);
          })) {}
    ~SlowChecks() { SetCheckSource(previous_); }
    SlowChecks(const SlowChecks&) = delete;
    SlowChecks& operator=(const SlowChecks&) = delete;

private:
    class SlowSource final : public PieceSource {
    public:
        SlowSource(std::int16_t fileNumber, DWORD msPerPiece)
            : fileNumber_(fileNumber), msPerPiece_(msPerPiece) {}
        // Both sides read through the file number's handle. A read there
        // places the handle's read point and then reads, two steps another
        // thread's read must not come between, so the reads take turns, as
        // a slow disk takes them anyway.
        std::size_t ReadAt(ReadingSide, std::span<std::uint8_t> buffer,
                           std::int64_t offset) override {
            Sleep(msPerPiece_);
            const std::lock_guard oneAtATime(turn_);
            return platform::ReadFromFileAt(fileNumber_, buffer, offset);
        }

    private:
        const std::int16_t fileNumber_;
        const DWORD msPerPiece_;
        std::mutex turn_;
    };

    cBinaryFileStream::SourceOpener previous_;
};

}  // namespace testing_support
