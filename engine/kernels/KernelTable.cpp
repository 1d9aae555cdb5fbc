#include "engine/kernels/CpuFeatures.h"
#include "engine/kernels/KernelConfig.h"
#include "engine/kernels/Kernels.h"

namespace crc_kernels {
namespace {

// Slowest first; the portable ones run everywhere.
constexpr Kernel kKernels[] = {
    {"bytewise", &UpdateBytewise, nullptr, &UpdateBytewise},
    {"slice-by-16", &UpdateSlice16, nullptr, &UpdateSlice16},
#if CRC32_HAVE_PCLMUL
    {"pclmul-128", &UpdatePclmul, &CpuFeatures::pclmul, &UpdatePclmul},
#if CRC32_HAVE_VPCLMUL256
    {"vpclmul-256", &UpdateVpclmul256, &CpuFeatures::vpclmul256, &UpdateVpclmul256},
#endif
#if CRC32_HAVE_VPCLMUL512
    // Short runs go to the 128-bit kernel: below two 512-bit steps it is the
    // faster (Kernel/ benchmarks at 64 B: 3.3 ns against 4.0).
    {"vpclmul-512", &UpdateVpclmul512, &CpuFeatures::vpclmul512, &UpdatePclmul},
#endif
#endif
};

}  // namespace

std::span<const Kernel> AllKernels() {
    return kKernels;
}

const Kernel& BestKernel(const CpuFeatures& features) {
    const Kernel* best = &kKernels[0];
    for (const Kernel& kernel : kKernels) {
        if (kernel.RunsOn(features)) {
            best = &kernel;
        }
    }
    return *best;
}

const Kernel& BestKernel() {
    return BestKernel(DetectedCpuFeatures());
}

}  // namespace crc_kernels
