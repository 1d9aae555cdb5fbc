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

}  // namespace crc_kernels
