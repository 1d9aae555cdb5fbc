#pragma once
// The pieces of a file handed to one caller in order, each read by
// whichever side is free: the caller, or a helper thread that reads ahead
// while the caller works, so that two cores copy from the system's cache at
// once. One place decides which piece is read next, and the caller never
// waits for a piece that nobody has started: it reads the next unclaimed
// piece itself. The helper is only a speed-up. When it cannot start, is
// held back, or is not scheduled on a busy machine, the caller reads alone:
// a piece the helper has started and not finished within a few of the
// caller's own reads is read again by the caller. The pieces, bytes and
// errors are the same whoever reads.
//
// Memory: at most five pieces (four in flight or waiting, one the caller's).

#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <span>
#include <thread>
#include <vector>

#include "engine/PieceSource.h"

// The size of piece that suits reading a file from the system's cache: a
// call per 8 KiB costs more than the checksum does, and a piece still fits
// in a core's own cache while it is summed.
inline constexpr std::size_t kPieceBytes = 256 * 1024;
// Files from this size on are read in pieces, with a helper thread: below
// it a helper, and pieces at all, do not pay; a smaller file is read straight.
inline constexpr std::int64_t kReadInPiecesFrom = 4 * static_cast<std::int64_t>(kPieceBytes);

class OrderedPieces {
public:
    // What the side that read a piece works out from its bytes at once (a
    // checksum), so that both sides share that work too. Called on either
    // thread.
    using Digest = std::function<std::uint32_t(std::span<const std::uint8_t> bytes)>;

    struct Piece {
        std::span<const std::uint8_t> bytes;
        std::uint32_t digest = 0;  // of `bytes`, 0 without a Digest
    };

    // Pieces of `pieceBytes` of the first `length` bytes of `source`; a
    // helper thread starts reading ahead, if one can start and there is more
    // than one piece.
    OrderedPieces(PieceSource& source, std::int64_t length, std::size_t pieceBytes,
                  Digest digest = {});
    // Stops the helper, ending a read it is blocked in where the system can,
    // and waits for it; a helper whose read that does not end is let go,
    // when it reads through a way of its own (PieceSource::OpenHelperReader),
    // with its own buffer and that way into the file, and ends when its read
    // returns, touching nothing of these pieces.
    ~OrderedPieces();
    OrderedPieces(const OrderedPieces&) = delete;
    OrderedPieces& operator=(const OrderedPieces&) = delete;

    // Piece `index` (0 .. pieces - 1): a full piece, or fewer bytes where
    // the file ended early. A piece whose read ahead failed is read again
    // here, when the caller reaches it, as reading in order would read it
    // then; what that read meets is raised. Any piece may be taken again,
    // also after it raised: it is then read again, so that a passing fault
    // is recovered and a lasting one raises again. Valid until the next
    // Take. Pieces are read ahead for a caller that takes them in order.
    // Called from one thread.
    Piece Take(std::int64_t index);

    // From any thread: a Take waiting for the helper, and every Take after,
    // raises the error of a cancelled read; the read the helper is blocked
    // in is ended where the system can.
    void Interrupt();

private:
    static constexpr std::size_t kSlots = 4;
    enum class State { Free, Reading, Ready };

    struct Slot {
        State state = State::Free;
        std::int64_t index = -1;
        bool abandoned = false;  // the caller read this piece itself meanwhile
        std::size_t count = 0;
        std::uint32_t digest = 0;
        bool failed = false;  // the read raised: the caller reads the piece again
        std::vector<std::uint8_t> bytes;
    };
    using Lock = std::unique_lock<std::mutex>;
    struct HelperShare;

    std::size_t Wanted(std::int64_t index) const;
    Slot* SlotOf(std::int64_t index);
    Slot* FreeSlot();
    bool ReadIntoSlot(Slot& slot, ReadingSide side, Lock& hold, HelperShare* share = nullptr);
    Piece ReadHere(std::int64_t index, Lock& hold);
    std::size_t PieceBufferBytes() const;
    std::uint32_t DigestOf(std::span<const std::uint8_t> bytes) const;
    bool WaitForHelper(const Slot& slot, Lock& hold);
    void Release(Slot& slot);
    void Changed();
    void Help(const std::shared_ptr<HelperShare>& share);
    void StopHelper();

    PieceSource& source_;
    const std::int64_t length_;
    const std::size_t pieceBytes_;
    const std::int64_t pieceCount_;
    const Digest digest_;

    // Everything below the lock is guarded by it, but for the caller's own
    // piece, which only the caller touches.
    std::mutex lock_;
    std::condition_variable changed_;
    int sleepers_ = 0;  // threads waiting on `changed_`
    std::array<Slot, kSlots> slots_;
    Slot* held_ = nullptr;        // the slot whose piece the caller holds
    std::int64_t nextClaim_ = 0;  // the first piece nobody has started
    bool stop_ = false;
    bool helperDone_ = true;
    // Bumped at every change a waiter may wait for: a short wait spins on it
    // without the lock.
    std::atomic<std::uint64_t> changes_{0};
    std::atomic<bool> interrupted_{false};

    std::vector<std::uint8_t> own_;                  // the caller's piece when no slot holds it
    std::chrono::steady_clock::duration ownRead_{};  // how long its last read took
    std::thread helper_;
    std::shared_ptr<HelperShare> helperShare_;  // also the helper's, to outlive a let-go
};
