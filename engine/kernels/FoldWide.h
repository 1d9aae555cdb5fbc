#pragma once
// The folding loop of the kernels whose lanes are wider than 128 bits,
// written once for every width. A kernel file describes its width in a
// small struct and instantiates UpdateWide with it:
//
//   using Vector = ...;                    one lane
//   static constexpr std::size_t kBytes;   the bytes one lane holds
//   static Vector Load(p);
//   static Vector Start(crc, p);           Load, with the register entered
//   static Vector Broadcast(FoldPair);     the pair in every 128-bit part
//   static Vector Fold(z, k, next);        z carried forward by k, added to next
//   static __m128i Reduce(Vector z);       its 128-bit parts folded into one
//
// Like Fold128.h, everything here has internal linkage: each kernel file is
// compiled for its own instruction set, and a shared copy of the loop could
// be one built for the wider set.

#include "engine/kernels/Fold128.h"

namespace crc_kernels {
namespace {

// One lane `z`, folded forward over the rest a lane at a step, then reduced.
template <typename Width>
std::uint32_t WideOneLane(typename Width::Vector z, const std::uint8_t* p, std::size_t length,
                          const SliceTables& tables) {
    constexpr std::size_t kStep = Width::kBytes;
    const auto byStep = Width::Broadcast(FoldBy(8 * kStep));
    for (; length >= kStep; p += kStep, length -= kStep) {
        z = Width::Fold(z, byStep, Width::Load(p));
    }
    return Finish128(Width::Reduce(z), p, length, tables);
}

// Four lanes and more: four lanes side by side, then one. Four keep the
// multiplier busy and fit the eight vector registers of 32-bit mode. Kept
// out of line so that short runs pay for none of its registers.
template <typename Width>
[[gnu::noinline]] std::uint32_t WideFourLanes(std::uint32_t crc, const std::uint8_t* p,
                                              std::size_t length, const SliceTables& tables) {
    constexpr std::size_t kLane = Width::kBytes;
    constexpr std::size_t kStep = 4 * kLane;
    crc = AlignLongRun(crc, p, length, tables);
    auto z0 = Width::Start(crc, p);
    auto z1 = Width::Load(p + kLane);
    auto z2 = Width::Load(p + 2 * kLane);
    auto z3 = Width::Load(p + 3 * kLane);
    p += kStep;
    length -= kStep;
    const auto byStep = Width::Broadcast(FoldBy(8 * kStep));
    for (; length >= kStep; p += kStep, length -= kStep) {
        z0 = Width::Fold(z0, byStep, Width::Load(p));
        z1 = Width::Fold(z1, byStep, Width::Load(p + kLane));
        z2 = Width::Fold(z2, byStep, Width::Load(p + 2 * kLane));
        z3 = Width::Fold(z3, byStep, Width::Load(p + 3 * kLane));
    }
    const auto byLane = Width::Broadcast(FoldBy(8 * kLane));
    auto z = Width::Fold(z0, byLane, z1);
    z = Width::Fold(z, byLane, z2);
    z = Width::Fold(z, byLane, z3);
    return WideOneLane<Width>(z, p, length, tables);
}

// The whole kernel: runs shorter than a lane go to the 128-bit one, runs
// shorter than four lanes take one.
template <typename Width>
std::uint32_t UpdateWide(std::uint32_t crc, std::span<const std::uint8_t> bytes,
                         const SliceTables& tables) {
    constexpr std::size_t kLane = Width::kBytes;
    const std::uint8_t* p = bytes.data();
    const std::size_t length = bytes.size();
    if (length < kLane) {
        return Update128(crc, p, length, tables);
    }
    if (length < 4 * kLane) {
        return WideOneLane<Width>(Width::Start(crc, p), p + kLane, length - kLane, tables);
    }
    return WideFourLanes<Width>(crc, p, length, tables);
}

}  // namespace
}  // namespace crc_kernels
