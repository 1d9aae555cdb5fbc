#include "engine/kernels/CpuFeatures.h"
#include "engine/kernels/Kernels.h"

namespace crc_kernels {
namespace {

bool Always() {
    return true;
}

// Slowest first; the portable ones run everywhere.
constexpr Kernel kKernels[] = {
    {"bytewise", &UpdateBytewise, &Always},
    {"slice-by-16", &UpdateSlice16, &Always},
#ifndef CRC32_PORTABLE_ONLY
    {"pclmul-128", &UpdatePclmul, &CpuHasPclmul},
    {"vpclmul-512", &UpdateVpclmul512, &CpuHasVpclmul512},
#endif
};

}  // namespace

std::span<const Kernel> AllKernels() {
    return kKernels;
}

const Kernel& BestKernel() {
    const Kernel* best = &kKernels[0];
    for (const Kernel& kernel : kKernels) {
        if (kernel.available()) {
            best = &kernel;
        }
    }
    return *best;
}

}  // namespace crc_kernels
