#include "engine/OrderedPieces.h"

#include <algorithm>
#include <utility>

#include "platform/Buffers.h"
#include "platform/CancelRead.h"
#include "platform/ThreadStart.h"

#if defined(__i386__) || defined(__x86_64__)
#include <immintrin.h>
#endif

namespace {

using Clock = std::chrono::steady_clock;

// A piece from the cache comes within tens of microseconds: waiting that
// long by spinning costs less than sleeping and being woken. Longer waits
// (a device, a network) sleep.
constexpr auto kSpinFor = std::chrono::microseconds(50);
// How long the caller waits for a piece the helper has started before it
// reads the piece itself: a few of its own reads, and never less than this,
// so that an idle machine's helper is not overtaken but one that is not
// scheduled (every core busy) costs little.
constexpr auto kPatienceAtLeast = std::chrono::microseconds(300);
constexpr int kPatienceInOwnReads = 4;
// How often a stopping helper's blocked read is cancelled again: a cancel
// that comes just before the read begins finds nothing to end.
constexpr auto kCancelEvery = std::chrono::milliseconds(10);
// How long a stop waits for a helper's read that cancelling has not ended
// before it lets the helper go: a cancelled read ends well within it.
constexpr auto kLetGoAfter = std::chrono::milliseconds(100);

void PauseBriefly() {
#if defined(__i386__) || defined(__x86_64__)
    _mm_pause();
#else
    std::this_thread::yield();
#endif
}

}  // namespace

// What the helper reads with, shared with the pieces so that a helper let
// go mid-read keeps it until the read returns: its way into the file and
// its buffer. The flags tell a stop whether the helper may be let go (it
// is in a read of its own) and the helper whether it was.
struct OrderedPieces::HelperShare {
    std::mutex lock;
    bool reading = false;
    bool letGo = false;
    bool opened = false;
    PieceSource::Reader reader;  // empty: the helper reads through the source
    std::vector<std::uint8_t> buffer;

    // The stop's side: lets the helper go if it is in a read of its own.
    bool TryLetGo() {
        const std::lock_guard hold(lock);
        letGo = reading;
        return letGo;
    }
    bool LetGo() {
        const std::lock_guard hold(lock);
        return letGo;
    }
    // The helper's side; `letGo` tells, also when the read raised, whether
    // the helper was let go meanwhile.
    std::size_t Read(std::span<std::uint8_t> into, std::int64_t offset, bool& wasLetGo) {
        {
            const std::lock_guard hold(lock);
            reading = true;
        }
        struct Leave {
            HelperShare& share;
            bool& wasLetGo;
            ~Leave() {
                const std::lock_guard hold(share.lock);
                share.reading = false;
                wasLetGo = share.letGo;
            }
        } leave{*this, wasLetGo};
        return reader(into, offset);
    }
};

OrderedPieces::OrderedPieces(PieceSource& source, std::int64_t length, std::size_t pieceBytes,
                             Digest digest)
    : source_(source),
      length_(length),
      pieceBytes_(pieceBytes),
      pieceCount_((length + static_cast<std::int64_t>(pieceBytes) - 1) /
                  static_cast<std::int64_t>(pieceBytes)),
      digest_(std::move(digest)) {
    if (pieceCount_ > 1) {
        helperDone_ = false;
        helperShare_ = std::make_shared<HelperShare>();
        helper_ = platform::TryStartThread([this, share = helperShare_] { Help(share); });
        if (!helper_.joinable()) {
            helperDone_ = true;  // no thread to be had: the caller reads alone
        }
    }
}

OrderedPieces::~OrderedPieces() {
    StopHelper();
}

OrderedPieces::Piece OrderedPieces::Take(std::int64_t index) {
    Lock hold(lock_);
    if (held_ != nullptr) {  // the caller is done with it: a slot for the helper
        Release(*std::exchange(held_, nullptr));
    }
    for (;;) {
        if (interrupted_.load()) {
            hold.unlock();
            platform::RaiseReadCancelled();
        }
        Slot* slot = SlotOf(index);
        if (slot == nullptr) {
            return ReadHere(index, hold);  // nobody has started it
        }
        if (slot->state == State::Ready) {
            if (slot->failed) {
                // Reading block by block would read it now: so it is read
                // again, here. A passing fault, or one of the helper's own
                // (its handle), is so never seen; a lasting one raises.
                Release(*slot);
                return ReadHere(index, hold);
            }
            held_ = slot;
            return {std::span(slot->bytes).first(slot->count), slot->digest};
        }
        // The helper is reading it: read the next piece meanwhile, or wait.
        if (Slot* spare = FreeSlot(); spare != nullptr && nextClaim_ < pieceCount_) {
            ReadIntoSlot(*spare, ReadingSide::Caller, hold);
        } else if (!WaitForHelper(*slot, hold) && !interrupted_.load()) {
            slot->abandoned = true;  // too slow: read here; its bytes are dropped
            return ReadHere(index, hold);
        }
    }
}

void OrderedPieces::Interrupt() {
    interrupted_.store(true);
    {
        const std::lock_guard hold(lock_);
        Changed();
    }
    if (helper_.joinable()) {
        platform::CancelBlockedRead(helper_);
    }
}

std::size_t OrderedPieces::Wanted(std::int64_t index) const {
    const std::int64_t offset = index * static_cast<std::int64_t>(pieceBytes_);
    return static_cast<std::size_t>(
        std::clamp<std::int64_t>(length_ - offset, 0, static_cast<std::int64_t>(pieceBytes_)));
}

OrderedPieces::Slot* OrderedPieces::SlotOf(std::int64_t index) {
    for (Slot& slot : slots_) {
        if (slot.state != State::Free && slot.index == index && !slot.abandoned) {
            return &slot;
        }
    }
    return nullptr;
}

OrderedPieces::Slot* OrderedPieces::FreeSlot() {
    for (Slot& slot : slots_) {
        if (slot.state == State::Free) {
            return &slot;
        }
    }
    return nullptr;
}

// Claims the next piece nobody has started and reads it into `slot`, with
// the lock let go meanwhile; answers whether the pieces after it are worth
// reading (none failed, the file did not end early).
//
// The helper (`share` given) reads into its own buffer, through its own way
// into the file where the source offers one. When it was let go meanwhile
// it answers false at once, with the lock let go and the pieces untouched.
bool OrderedPieces::ReadIntoSlot(Slot& slot, ReadingSide side, Lock& hold, HelperShare* share) {
    const std::int64_t index = nextClaim_++;
    slot.state = State::Reading;
    slot.index = index;
    slot.abandoned = false;
    hold.unlock();
    const std::size_t wanted = Wanted(index);
    const std::int64_t offset = index * static_cast<std::int64_t>(pieceBytes_);
    std::vector<std::uint8_t>& into = share != nullptr ? share->buffer : slot.bytes;
    std::size_t count = 0;
    std::uint32_t digest = 0;
    bool failed = false;
    bool letGo = false;
    try {
        platform::SizeBuffer(into, PieceBufferBytes());
        if (share != nullptr && !share->opened) {
            share->opened = true;
            share->reader = source_.OpenHelperReader();
        }
        const std::span<std::uint8_t> bytes = std::span(into).first(wanted);
        count = share != nullptr && share->reader ? share->Read(bytes, offset, letGo)
                                                  : source_.ReadAt(side, bytes, offset);
    } catch (...) {
        // Whatever it was, the caller reads the piece again when it gets
        // there, and meets the fault then if it lasts.
        failed = true;
    }
    if (letGo) {
        return false;  // the pieces may be gone: nothing of theirs is touched
    }
    if (!failed) {
        try {
            digest = DigestOf(std::span(into).first(count));
        } catch (...) {
            failed = true;
        }
    }
    hold.lock();
    if (share != nullptr) {
        std::swap(slot.bytes, share->buffer);  // the slot's old buffer is the helper's next
    }
    if (slot.abandoned) {
        Release(slot);
    } else {
        slot.state = State::Ready;
        slot.count = count;
        slot.digest = digest;
        slot.failed = failed;
    }
    Changed();
    return !failed && count == wanted;
}

// Reads piece `index` on the caller's thread into its own buffer. What it
// raises is the caller's; it leaves nothing behind, so taking the piece
// again reads it again.
OrderedPieces::Piece OrderedPieces::ReadHere(std::int64_t index, Lock& hold) {
    nextClaim_ = std::max(nextClaim_, index + 1);
    Changed();
    hold.unlock();
    const std::size_t wanted = Wanted(index);
    platform::SizeBuffer(own_, PieceBufferBytes());
    const Clock::time_point start = Clock::now();
    const std::size_t count = source_.ReadAt(ReadingSide::Caller, std::span(own_).first(wanted),
                                             index * static_cast<std::int64_t>(pieceBytes_));
    ownRead_ = Clock::now() - start;
    const std::span<const std::uint8_t> bytes = std::span(own_).first(count);
    return {bytes, DigestOf(bytes)};
}

std::size_t OrderedPieces::PieceBufferBytes() const {
    return static_cast<std::size_t>(
        std::min<std::int64_t>(length_, static_cast<std::int64_t>(pieceBytes_)));
}

std::uint32_t OrderedPieces::DigestOf(std::span<const std::uint8_t> bytes) const {
    return digest_ ? digest_(bytes) : 0;
}

// Waits for the helper to finish `slot`, spinning briefly first; answers
// false when it has not within the caller's patience.
bool OrderedPieces::WaitForHelper(const Slot& slot, Lock& hold) {
    const auto patience =
        std::max<Clock::duration>(kPatienceAtLeast, kPatienceInOwnReads * ownRead_);
    const Clock::time_point deadline = Clock::now() + patience;
    const auto done = [&] { return slot.state != State::Reading || interrupted_.load(); };
    const std::uint64_t seen = changes_.load();
    hold.unlock();
    const Clock::time_point spinUntil = Clock::now() + kSpinFor;
    for (unsigned spins = 1; changes_.load() == seen; ++spins) {
        if (spins % 64 == 0 && Clock::now() >= spinUntil) {
            break;
        }
        PauseBriefly();
    }
    hold.lock();
    ++sleepers_;
    const bool finished = changed_.wait_until(hold, deadline, done);
    --sleepers_;
    return finished;
}

void OrderedPieces::Release(Slot& slot) {
    slot.state = State::Free;
    slot.index = -1;
    slot.abandoned = false;
    slot.failed = false;
    Changed();
}

// Called under the lock after every change a waiter may wait for. Waiters
// wait under the same lock, so none is between its last look and its wait.
void OrderedPieces::Changed() {
    changes_.fetch_add(1);
    if (sleepers_ > 0) {
        changed_.notify_all();
    }
}

// The helper: claims the next piece whenever a slot is free, until the
// pieces run out, one fails or comes short (the caller goes on alone from
// there), or it is stopped.
void OrderedPieces::Help(const std::shared_ptr<HelperShare>& share) {
    Lock hold(lock_);
    for (;;) {
        ++sleepers_;
        changed_.wait(
            hold, [this] { return stop_ || (nextClaim_ < pieceCount_ && FreeSlot() != nullptr); });
        --sleepers_;
        if (stop_ || !ReadIntoSlot(*FreeSlot(), ReadingSide::Helper, hold, share.get())) {
            break;
        }
    }
    if (share->LetGo()) {
        return;  // the pieces are gone; `hold` no longer holds their lock
    }
    helperDone_ = true;
    Changed();
}

void OrderedPieces::StopHelper() {
    if (!helper_.joinable()) {
        return;
    }
    Lock hold(lock_);
    stop_ = true;
    Changed();
    ++sleepers_;
    const Clock::time_point letGoFrom = Clock::now() + kLetGoAfter;
    bool letGo = false;
    while (!helperDone_ && !letGo) {
        platform::CancelBlockedRead(helper_);
        changed_.wait_for(hold, kCancelEvery, [this] { return helperDone_; });
        letGo = !helperDone_ && Clock::now() >= letGoFrom && helperShare_->TryLetGo();
    }
    --sleepers_;
    hold.unlock();
    if (letGo) {
        helper_.detach();  // it owns what its read uses, and ends when the read returns
    } else {
        helper_.join();
    }
}
