#pragma once
// A file's bytes served to a stream's two sides from memory, with faults,
// held-back and slow reads and cuts placed where a test wants them, and a
// record of who read what: the engine's tests drive the pieces through it.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <span>
#include <thread>
#include <utility>
#include <vector>

#include "engine/PieceSource.h"
#include "engine/cBinaryFileStream.h"
#include "platform/RuntimeError.h"
#include "tests/support/TempDir.h"

namespace testing_support {

// The number a scripted fault raises.
inline constexpr std::int32_t kDeviceError = platform::errors::DeviceIoError;

// The bytes of a file, served to either side: a fault at one offset the
// first few times it is read (or always), the helper's reads held until
// released, either side's reads slowed down, a file cut short and grown
// back, and a record of who asked for what and who has read what.
class ScriptedSource final : public PieceSource {
public:
    explicit ScriptedSource(const Bytes& data) : data_(data) {}

    // Reads of `offset` fail `times` times (-1: always), whoever reads.
    void FailAt(std::int64_t offset, int times) {
        const std::lock_guard hold(lock_);
        failAt_ = offset;
        failuresLeft_ = times;
    }
    void BlockHelper() {
        const std::lock_guard hold(lock_);
        helperBlocked_ = true;
    }
    void UnblockHelper() {
        {
            const std::lock_guard hold(lock_);
            helperBlocked_ = false;
        }
        changed_.notify_all();
    }
    // Runs `action` once, when the caller first reads `offset`: to let a
    // held-back or blocked helper go once the caller has read on alone.
    void WhenCallerReads(std::int64_t offset, std::function<void()> action) {
        const std::lock_guard hold(lock_);
        actionAt_ = offset;
        action_ = std::move(action);
    }
    // Waits until `side` has met the fault; false if it has not within a
    // time no working system needs.
    bool WaitForFaultMetBy(ReadingSide side) {
        std::unique_lock hold(lock_);
        return changed_.wait_for(hold, std::chrono::seconds(60),
                                 [&] { return faultsMet_[side] > 0; });
    }
    // Reads serve no bytes from `length` on, as if the file had been cut
    // there; a length past the data grows it back.
    void CutTo(std::int64_t length) {
        const std::lock_guard hold(lock_);
        length_ = length;
    }
    // Waits until `side` has finished a read of `offset`; false if it has
    // not within a time no working system needs.
    bool WaitForReadBy(ReadingSide side, std::int64_t offset) {
        std::unique_lock hold(lock_);
        return changed_.wait_for(hold, std::chrono::seconds(60), [&] {
            return finished_.count({side, offset}) > 0;
        });
    }
    // Waits until `side` has begun `count` reads; false if it has not
    // within a time no working system needs.
    bool WaitForReadsBy(ReadingSide side, int count) {
        std::unique_lock hold(lock_);
        return changed_.wait_for(hold, std::chrono::seconds(60),
                                 [&] { return reads_[side] >= count; });
    }
    // Every read by `side` takes `duration` longer, as on a slow device.
    void SlowDown(ReadingSide side, std::chrono::milliseconds duration) {
        const std::lock_guard hold(lock_);
        slowBy_[side] = duration;
    }
    // For a test's thread starter: the helper thread's work has returned.
    void HelperEnded() {
        {
            const std::lock_guard hold(lock_);
            helperEnded_ = true;
        }
        changed_.notify_all();
    }
    // Waits until the helper has ended or begun `count` reads; false if
    // neither came within a time no working system needs.
    bool WaitForHelperToEndOrRead(int count) {
        std::unique_lock hold(lock_);
        return changed_.wait_for(hold, std::chrono::seconds(60), [&] {
            return helperEnded_ || reads_[ReadingSide::Helper] >= count;
        });
    }
    int FaultsMetBy(ReadingSide side) {
        const std::lock_guard hold(lock_);
        return faultsMet_[side];
    }
    int ReadsBy(ReadingSide side) {
        const std::lock_guard hold(lock_);
        return reads_[side];
    }
    // The offsets `side` has begun to read, in the order it began.
    std::vector<std::int64_t> OffsetsReadBy(ReadingSide side) {
        const std::lock_guard hold(lock_);
        return offsetsRead_[side];
    }

    std::size_t ReadAt(ReadingSide side, std::span<std::uint8_t> buffer,
                       std::int64_t offset) override {
        std::function<void()> action;
        {
            const std::lock_guard hold(lock_);
            if (side == ReadingSide::Caller && offset == actionAt_) {
                action = std::exchange(action_, nullptr);
            }
        }
        if (action) {
            action();
        }
        std::chrono::milliseconds slowBy{};
        {
            std::unique_lock hold(lock_);
            ++reads_[side];
            offsetsRead_[side].push_back(offset);
            changed_.notify_all();
            changed_.wait(hold, [&] { return side != ReadingSide::Helper || !helperBlocked_; });
            slowBy = slowBy_[side];
            if (offset == failAt_ && failuresLeft_ != 0) {
                failuresLeft_ -= failuresLeft_ > 0 ? 1 : 0;
                ++faultsMet_[side];
                changed_.notify_all();
                hold.unlock();
                platform::RaiseError(kDeviceError, "test source", "the device failed");
            }
        }
        // The time a read takes is what is scripted here: no event to await.
        std::this_thread::sleep_for(slowBy);
        const std::size_t count = Served(buffer.size(), offset);
        std::copy_n(data_.begin() + offset, count, buffer.begin());
        {
            const std::lock_guard hold(lock_);
            finished_.insert({side, offset});
        }
        changed_.notify_all();
        return count;
    }

    // The stream's way to this source.
    cBinaryFileStream::SourceOpener Opener() {
        struct Forward final : PieceSource {
            explicit Forward(ScriptedSource& to) : to_(to) {}
            std::size_t ReadAt(ReadingSide side, std::span<std::uint8_t> buffer,
                               std::int64_t offset) override {
                return to_.ReadAt(side, buffer, offset);
            }
            ScriptedSource& to_;
        };
        return [this](std::int16_t) { return std::make_unique<Forward>(*this); };
    }

private:
    // How many of `wanted` bytes from `offset` the file holds now.
    std::size_t Served(std::size_t wanted, std::int64_t offset) {
        const std::lock_guard hold(lock_);
        const std::int64_t end = std::min<std::int64_t>(std::ssize(data_), length_);
        return static_cast<std::size_t>(
            std::clamp<std::int64_t>(end - offset, 0, static_cast<std::int64_t>(wanted)));
    }

    const Bytes& data_;
    std::mutex lock_;
    std::condition_variable changed_;
    std::int64_t failAt_ = -1;
    int failuresLeft_ = 0;
    std::int64_t actionAt_ = -1;
    std::function<void()> action_;
    bool helperBlocked_ = false;
    std::int64_t length_ = INT64_MAX;
    std::map<ReadingSide, int> faultsMet_;
    std::map<ReadingSide, int> reads_;  // begun
    std::map<ReadingSide, std::vector<std::int64_t>> offsetsRead_;
    std::map<ReadingSide, std::chrono::milliseconds> slowBy_;
    bool helperEnded_ = false;
    std::set<std::pair<ReadingSide, std::int64_t>> finished_;  // side, offset
};

// Reads `stream`, which stands at `offset`, to its end or its first error
// in blocks of `block` bytes, checking every block against `data`; answers
// the error's number (0 at the end) and the bytes handed out in all.
inline std::pair<std::int32_t, std::size_t> ReadChecking(cBinaryFileStream& stream,
                                                         const Bytes& data,
                                                         std::size_t block = 8192,
                                                         std::size_t offset = 0) {
    std::vector<std::uint8_t> buffer(block);
    try {
        for (std::span<const std::uint8_t> view; !(view = stream.ReadBlock(buffer)).empty();) {
            if (!std::equal(view.begin(), view.end(), data.begin() + offset)) {
                ADD_FAILURE() << "wrong bytes at " << offset;
                break;
            }
            offset += view.size();
        }
    } catch (const platform::RuntimeError& error) {
        return {error.Number(), offset};
    }
    return {0, offset};
}

}  // namespace testing_support
