#pragma once
// What the processor (and the system's saving of its registers) allows.

namespace crc_kernels {

// PCLMULQDQ and SSE4.1.
bool CpuHasPclmul();
// VPCLMULQDQ with AVX2, and the system saving the 256-bit state.
bool CpuHasVpclmul256();
// VPCLMULQDQ with AVX-512 F, BW and VL, and the system saving the
// 512-bit state.
bool CpuHasVpclmul512();

// What a processor offers the kernels, each ability on its own: a value, so
// that the choice of kernel can be worked out for any processor, not only
// this one.
struct CpuFeatures {
    bool pclmul = false;
    bool vpclmul256 = false;
    bool vpclmul512 = false;
};

// This processor's.
CpuFeatures DetectedCpuFeatures();

}  // namespace crc_kernels
