#pragma once
// How many readers a run keeps, found by measuring the work they get done
// rather than guessed from how they spend their time: a disk with one head
// reads fastest for one reader, an SSD or a network share for many, the
// system's cache for as many as there are processors.
//
// Every span the rate of work done (bytes, and a share for each file, so
// that small files count) is compared with the rate before. A step up
// (twice the readers) is kept only when it paid, by a tenth or more, and
// then tried again; one that did not pay is undone and a step down (half)
// is tried in its place. A step down is kept when the rate held within a
// tenth: the same work with fewer readers, fewer seeks and less memory.
// When both ways were tried and neither paid, the next try waits, longer
// each time. A rate that falls by a third while the count holds (the cache
// ran out, the device is shared) is met by a step down at once.
//
// More readers are tried only while the process leaves processors idle:
// readers that already keep every processor busy gain nothing by company,
// and a processor shared with other programs must not pass for a device
// that rewards waiting readers. Even then a step up is kept only if the
// rate says so.
//
// Pure arithmetic on the figures handed in: tests run it on a simulated
// clock.

#include <chrono>
#include <cstdint>

namespace cli {

class ReaderCount {
public:
    // What the run did over one span.
    struct Span {
        std::chrono::nanoseconds passed{};
        std::int64_t work = 0;                 // bytes read, plus kFileWork per file
        std::chrono::nanoseconds processor{};  // the process's processor time
    };

    // A file's open and close cost about what reading this much does.
    static constexpr std::int64_t kFileWork = 64 * 1024;

    // Starts with as many readers as `cores`, never more than `most`.
    ReaderCount(unsigned cores, unsigned most);

    unsigned Count() const { return count_; }

    // Takes the span just ended; answers the count for the next.
    unsigned Step(const Span& span);

    // How long span `index` (0, 1, ...) lasts: short at first, so that a
    // run that needs many readers gets them early, then long enough that
    // one slow read does not sway the rate.
    static std::chrono::nanoseconds SpanLength(unsigned index);

    // A reader could not open its file for want of descriptors: one reader
    // fewer from now on, and never more again. Answers false when the count
    // was one already.
    bool Lower();

private:
    enum class Probe { None, Up, Down };

    bool MayGrow(const Span& span) const;
    bool MayShrink(const Span& span) const;
    void StartUp(double before);
    void StartDown(double before);
    void Settle(double rate);
    void Rest();
    void Explore(const Span& span);

    const unsigned cores_;
    unsigned most_;
    unsigned count_;
    Probe probe_ = Probe::None;
    unsigned from_ = 0;     // the count before the probe
    double before_ = 0;     // the rate at `from_`
    double settled_ = 0;    // the rate while the count holds
    bool triedUp_ = false;  // at this count, since the last rest
    bool triedDown_ = false;
    unsigned quiet_ = 0;  // spans since the count last changed
    unsigned backoff_;    // spans to hold before exploring again
};

}  // namespace cli
