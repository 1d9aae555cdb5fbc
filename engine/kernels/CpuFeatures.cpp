#include "engine/kernels/CpuFeatures.h"

#if defined(__i386__) || defined(__x86_64__)
#include <cpuid.h>
#endif

namespace crc_kernels {

#if defined(__i386__) || defined(__x86_64__)
namespace {

struct Registers {
    unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
};

Registers Cpuid(unsigned leaf, unsigned subleaf = 0) {
    Registers r;
    if (!__get_cpuid_count(leaf, subleaf, &r.eax, &r.ebx, &r.ecx, &r.edx)) {
        return {};
    }
    return r;
}

bool Bit(unsigned value, int bit) {
    return (value >> bit) & 1u;
}

// The register state the system saves on a switch (XCR0).
unsigned long long SavedState() {
    unsigned eax = 0, edx = 0;
    __asm__("xgetbv" : "=a"(eax), "=d"(edx) : "c"(0));
    return (static_cast<unsigned long long>(edx) << 32) | eax;
}

}  // namespace

bool CpuHasPclmul() {
    const Registers leaf1 = Cpuid(1);
    return Bit(leaf1.ecx, 1) && Bit(leaf1.ecx, 19);  // PCLMULQDQ, SSE4.1
}

bool CpuHasVpclmul256() {
    const Registers leaf1 = Cpuid(1);
    if (!CpuHasPclmul() || !Bit(leaf1.ecx, 27)) {  // OSXSAVE
        return false;
    }
    constexpr unsigned long long kAvxState = 0x6;  // SSE and AVX registers
    if ((SavedState() & kAvxState) != kAvxState) {
        return false;
    }
    const Registers leaf7 = Cpuid(7);
    return Bit(leaf7.ebx, 5) && Bit(leaf7.ecx, 10);  // AVX2, VPCLMULQDQ
}

bool CpuHasVpclmul512() {
    const Registers leaf1 = Cpuid(1);
    if (!CpuHasPclmul() || !Bit(leaf1.ecx, 27)) {  // OSXSAVE
        return false;
    }
    // SSE, AVX, opmask and both halves of the 512-bit registers.
    constexpr unsigned long long kAvx512State = 0xE6;
    if ((SavedState() & kAvx512State) != kAvx512State) {
        return false;
    }
    const Registers leaf7 = Cpuid(7);
    return Bit(leaf7.ebx, 16) && Bit(leaf7.ebx, 30) && Bit(leaf7.ebx, 31) &&  // F, BW, VL
           Bit(leaf7.ecx, 10);                                                // VPCLMULQDQ
}
#else
bool CpuHasPclmul() {
    return false;
}
bool CpuHasVpclmul256() {
    return false;
}
bool CpuHasVpclmul512() {
    return false;
}
#endif

CpuFeatures DetectedCpuFeatures() {
    return {CpuHasPclmul(), CpuHasVpclmul256(), CpuHasVpclmul512()};
}

}  // namespace crc_kernels
