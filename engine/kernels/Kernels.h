#pragma once
// The CRC-32 kernels: each advances the working register (preset, not yet
// inverted) over a run of bytes and gives exactly the result of the
// one-table-look-up-per-byte definition. The calculator picks the fastest
// one the CPU offers, once, when it is constructed.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "engine/kernels/CpuFeatures.h"

namespace crc_kernels {

// The look-up tables of one calculator: table 0 is the standard table,
// table k advances a byte that lies k bytes further back (slice-by-16).
using SliceTables = std::array<std::array<std::uint32_t, 256>, 16>;

void BuildSliceTables(SliceTables& tables);

using UpdateFunction = std::uint32_t (*)(std::uint32_t crc, std::span<const std::uint8_t> bytes,
                                         const SliceTables& tables);

// The definition itself: one table look-up per byte.
std::uint32_t UpdateBytewise(std::uint32_t crc, std::span<const std::uint8_t> bytes,
                             const SliceTables& tables);
// Portable: sixteen bytes per step through the sixteen tables.
std::uint32_t UpdateSlice16(std::uint32_t crc, std::span<const std::uint8_t> bytes,
                            const SliceTables& tables);
// Carry-less multiplication folding, 128-bit (PCLMULQDQ with SSE4.1).
std::uint32_t UpdatePclmul(std::uint32_t crc, std::span<const std::uint8_t> bytes,
                           const SliceTables& tables);
// Carry-less multiplication folding, 256-bit (VPCLMULQDQ with AVX2).
std::uint32_t UpdateVpclmul256(std::uint32_t crc, std::span<const std::uint8_t> bytes,
                               const SliceTables& tables);
// Carry-less multiplication folding, 512-bit (VPCLMULQDQ with AVX-512).
std::uint32_t UpdateVpclmul512(std::uint32_t crc, std::span<const std::uint8_t> bytes,
                               const SliceTables& tables);

struct Kernel {
    const char* name;
    UpdateFunction update;
    // The ability it needs; none for the portable ones, which run anywhere.
    bool CpuFeatures::*needs;
    // For runs shorter than kShortRun: a narrower kernel where the benchmark
    // finds it faster there, else `update` itself.
    UpdateFunction updateShort;

    bool RunsOn(const CpuFeatures& features) const { return needs == nullptr || features.*needs; }
    // Does this CPU (and system) run it?
    bool available() const { return RunsOn(DetectedCpuFeatures()); }
};

inline constexpr std::size_t kShortRun = 128;

// Every kernel built into this program, slowest first.
std::span<const Kernel> AllKernels();

// The fastest kernel a processor with `features` runs.
const Kernel& BestKernel(const CpuFeatures& features);
// The fastest kernel available here.
const Kernel& BestKernel();

}  // namespace crc_kernels
