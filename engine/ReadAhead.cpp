#include "engine/ReadAhead.h"

#include <algorithm>
#include <chrono>
#include <utility>

#include "platform/PieceReader.h"
#include "platform/RuntimeError.h"

#if defined(__i386__) || defined(__x86_64__)
#include <immintrin.h>
#endif

namespace {

// A piece from the cache comes within tens of microseconds: waiting that
// long by spinning costs less than sleeping and being woken. Longer waits
// (a device, a network) sleep.
constexpr auto kSpinFor = std::chrono::microseconds(100);
// How often a stopping reader's blocked read is cancelled again: a cancel
// that comes just before the read begins finds nothing to end.
constexpr auto kCancelEvery = std::chrono::milliseconds(10);

void PauseBriefly() {
#if defined(__i386__) || defined(__x86_64__)
    _mm_pause();
#else
    std::this_thread::yield();
#endif
}

}  // namespace

ReadAhead::ReadAhead(ReadAt readAt, std::int64_t length, std::size_t pieceBytes)
    : length_(length), pieceBytes_(pieceBytes), readAt_(std::move(readAt)) {
    for (Slot& slot : slots_) {
        slot.bytes.resize(pieceBytes);
    }
    thread_ = std::thread([this] { ReadPieces(); });
}

ReadAhead::~ReadAhead() {
    stop_.store(true);
    WakeWaiter();
    for (;;) {
        platform::CancelBlockedRead(thread_);
        std::unique_lock hold(sleep_);
        sleepers_.fetch_add(1);
        const bool done = wake_.wait_for(hold, kCancelEvery, [this] { return finished_.load(); });
        sleepers_.fetch_sub(1);
        if (done) {
            break;
        }
    }
    thread_.join();
}

std::span<const std::uint8_t> ReadAhead::Take(std::int64_t index) {
    if (taken_ >= 0 && taken_ != index) {  // the caller is done with the piece it held
        SlotOf(taken_).ready.store(0);
        WakeWaiter();
    }
    taken_ = index;
    Slot& slot = SlotOf(index);
    WaitUntil(
        [&] { return slot.ready.load() == index + 1 || interrupted_.load() || finished_.load(); });
    if (slot.ready.load() != index + 1) {
        if (interrupted_.load()) {
            platform::RaiseReadCancelled();
        }
        // The thread stopped before this piece: the file ended early.
        platform::RaiseRuntimeError(platform::errors::InputPastEndOfFile);
    }
    if (slot.failure) {
        std::rethrow_exception(slot.failure);
    }
    return std::span(slot.bytes).first(slot.count);
}

void ReadAhead::Interrupt() {
    interrupted_.store(true);
    WakeWaiter();
    platform::CancelBlockedRead(thread_);
}

void ReadAhead::ReadPieces() {
    for (std::int64_t index = 1; ReadPiece(index); index += 2) {
    }
    finished_.store(true);
    WakeWaiter();
}

// Reads piece `index` into its slot once the caller has freed it; answers
// whether the pieces after it are worth reading.
bool ReadAhead::ReadPiece(std::int64_t index) {
    Slot& slot = SlotOf(index);
    WaitUntil([&] { return slot.ready.load() == 0 || stop_.load(); });
    const std::int64_t offset = index * static_cast<std::int64_t>(pieceBytes_);
    if (stop_.load() || offset >= length_) {
        return false;
    }
    const auto wanted =
        static_cast<std::size_t>(std::min<std::int64_t>(length_ - offset, std::ssize(slot.bytes)));
    try {
        slot.count = readAt_(std::span(slot.bytes).first(wanted), offset);
        slot.failure = nullptr;
    } catch (...) {
        slot.count = 0;
        slot.failure = std::current_exception();  // the caller's, when it takes this piece
    }
    const bool more = !slot.failure && slot.count == wanted;
    slot.ready.store(index + 1);
    WakeWaiter();
    return more;
}

template <typename Ready>
void ReadAhead::WaitUntil(const Ready& ready) {
    const auto spinUntil = std::chrono::steady_clock::now() + kSpinFor;
    for (unsigned spins = 1; !ready(); ++spins) {
        if (spins % 64 == 0 && std::chrono::steady_clock::now() >= spinUntil) {
            std::unique_lock hold(sleep_);
            sleepers_.fetch_add(1);
            wake_.wait(hold, ready);
            sleepers_.fetch_sub(1);
            return;
        }
        PauseBriefly();
    }
}

// Called after every change a waiter may wait for. The lock is taken only
// when someone sleeps, and taking it means the sleeper is in its wait, not
// between its last look and the wait.
void ReadAhead::WakeWaiter() {
    if (sleepers_.load() > 0) {
        { const std::lock_guard hold(sleep_); }
        wake_.notify_all();
    }
}
