#pragma once
// The odd-numbered pieces of a file, read on a thread of its own while the
// caller reads the even ones and sums what it has: two cores copy from the
// system's cache at once, and a device is asked for the next piece while the
// caller works. Pieces are taken in order; a few wait at most, so memory
// stays bounded. What the thread meets reading a piece (an error, the file's
// early end) reaches the caller when it takes that piece, not before.

#include <array>
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <mutex>
#include <span>
#include <thread>
#include <vector>

class ReadAhead {
public:
    // Fills a buffer from an offset until it is full or the source ends;
    // answers the bytes placed, or raises. Called on the reading thread only.
    using ReadAt = std::function<std::size_t(std::span<std::uint8_t>, std::int64_t)>;

    // Starts reading `length` bytes through `readAt` in pieces of
    // `pieceBytes`.
    ReadAhead(ReadAt readAt, std::int64_t length, std::size_t pieceBytes);
    // Stops the thread, ending a read it is blocked in, and waits for it.
    ~ReadAhead();
    ReadAhead(const ReadAhead&) = delete;
    ReadAhead& operator=(const ReadAhead&) = delete;

    // The bytes of odd piece `index` (1, 3, 5, ... in turn), fewer than a
    // piece where the file ended early; waits for the thread if need be and
    // raises what it met reading that piece. Valid until the next Take; the
    // same piece may be taken again, with the same bytes or error.
    std::span<const std::uint8_t> Take(std::int64_t index);

    // From any thread: ends the wait of a caller in Take, which then raises
    // the error of a cancelled read, and the read the thread is blocked in.
    void Interrupt();

private:
    static constexpr std::size_t kSlots = 4;

    struct Slot {
        // Odd piece index + 1 once its bytes are ready, 0 while free.
        std::atomic<std::int64_t> ready{0};
        std::size_t count = 0;
        std::exception_ptr failure;
        std::vector<std::uint8_t> bytes;
    };

    Slot& SlotOf(std::int64_t index) {
        return slots_[static_cast<std::size_t>(index / 2) % kSlots];
    }
    void ReadPieces();
    bool ReadPiece(std::int64_t index);
    template <typename Ready>
    void WaitUntil(const Ready& ready);
    void WakeWaiter();

    const std::int64_t length_;
    const std::size_t pieceBytes_;
    const ReadAt readAt_;
    std::array<Slot, kSlots> slots_;
    std::int64_t taken_ = -1;  // the piece the caller holds
    std::atomic<bool> stop_{false};
    std::atomic<bool> interrupted_{false};
    std::atomic<bool> finished_{false};  // the thread reads no more
    std::atomic<int> sleepers_{0};
    std::mutex sleep_;
    std::condition_variable wake_;
    std::thread thread_;
};
