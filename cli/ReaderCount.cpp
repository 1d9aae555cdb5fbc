#include "cli/ReaderCount.h"

#include <algorithm>

namespace cli {
namespace {

constexpr double kPays = 1.10;   // a step up must raise the rate this much
constexpr double kHolds = 0.90;  // a step down may lower it this much
constexpr double kFell = 0.67;   // a fall this deep while holding: try fewer
// Readers that keep this share of the processors they could use busy are
// not waiting on a device: more of them would only queue for processors.
// Half, not all: on a machine that other programs keep busy the readers get
// less than their processors' time, and that must not pass for waiting.
constexpr double kBusy = 0.5;
constexpr unsigned kFirstBackoff = 4;
constexpr unsigned kLongestBackoff = 64;

constexpr auto kFirstSpan = std::chrono::milliseconds(20);
constexpr auto kSpan = std::chrono::milliseconds(160);

double RateOf(const ReaderCount::Span& span) {
    const double seconds = std::chrono::duration<double>(span.passed).count();
    return seconds > 0 ? static_cast<double>(span.work) / seconds : 0;
}

}  // namespace

ReaderCount::ReaderCount(unsigned cores, unsigned most)
    : cores_(std::max(1u, cores)),
      most_(std::max(1u, most)),
      count_(std::min(cores_, most_)),
      quiet_(kFirstBackoff - 2),  // the first span, which starts the readers, is only measured
      backoff_(kFirstBackoff) {}

std::chrono::nanoseconds ReaderCount::SpanLength(unsigned index) {
    const auto length = kFirstSpan * (1u << std::min(index, 8u));
    return std::min<std::chrono::nanoseconds>(length, kSpan);
}

bool ReaderCount::MayGrow(const Span& span) const {
    if (count_ >= most_) {
        return false;
    }
    const double usable = std::chrono::duration<double>(span.passed).count() *
                          static_cast<double>(std::min(count_, cores_));
    return std::chrono::duration<double>(span.processor).count() < kBusy * usable;
}

// Readers beyond the processors' number that compute only queue; below it,
// fewer are tried only where they wait.
bool ReaderCount::MayShrink(const Span& span) const {
    return count_ > 1 && (count_ > cores_ || MayGrow(span) || count_ >= most_);
}

unsigned ReaderCount::Step(const Span& span) {
    const double rate = RateOf(span);
    switch (probe_) {
        case Probe::Up:
            if (rate >= kPays * before_) {
                Settle(rate);
                triedDown_ = true;  // fewer than a count that paid will not pay
                backoff_ = kFirstBackoff;
                if (MayGrow(span)) {
                    StartUp(rate);
                }
            } else {
                count_ = from_;
                probe_ = Probe::None;
                triedUp_ = true;
                if (!triedDown_ && MayShrink(span)) {
                    StartDown(before_);
                } else {
                    Rest();
                }
            }
            break;
        case Probe::Down:
            if (rate >= kHolds * before_) {
                Settle(rate);
                triedUp_ = true;
                backoff_ = kFirstBackoff;
                if (MayShrink(span)) {
                    StartDown(rate);
                }
            } else {
                count_ = from_;
                probe_ = Probe::None;
                triedDown_ = true;
                if (!triedUp_ && MayGrow(span)) {
                    StartUp(before_);
                } else {
                    Rest();
                }
            }
            break;
        case Probe::None:
            if (settled_ > 0 && rate < kFell * settled_ && MayShrink(span)) {
                StartDown(rate);
                break;
            }
            settled_ = rate;
            if (++quiet_ >= backoff_) {
                Explore(span);
            }
            break;
    }
    return count_;
}

void ReaderCount::Explore(const Span& span) {
    triedUp_ = false;
    triedDown_ = false;
    if (MayGrow(span)) {
        StartUp(settled_);
    } else if (MayShrink(span)) {
        StartDown(settled_);
    } else {
        quiet_ = 0;
    }
}

void ReaderCount::StartUp(double before) {
    probe_ = Probe::Up;
    from_ = count_;
    before_ = before;
    count_ = std::min(most_, 2 * count_);
    quiet_ = 0;
}

void ReaderCount::StartDown(double before) {
    probe_ = Probe::Down;
    from_ = count_;
    before_ = before;
    count_ = std::max(1u, count_ / 2);
    quiet_ = 0;
}

void ReaderCount::Settle(double rate) {
    probe_ = Probe::None;
    settled_ = rate;
    quiet_ = 0;
}

void ReaderCount::Rest() {
    probe_ = Probe::None;
    quiet_ = 0;
    backoff_ = std::min(2 * backoff_, kLongestBackoff);
}

bool ReaderCount::Lower() {
    if (count_ <= 1) {
        return false;
    }
    count_ -= 1;
    most_ = count_;
    probe_ = Probe::None;
    quiet_ = 0;
    return true;
}

}  // namespace cli
