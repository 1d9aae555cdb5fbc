#include "engine/cCRC32.h"

#include "engine/kernels/Kernels.h"

#include <array>
#include <type_traits>

// The header spells out the kernels' entry type and the short-run length
// without including the kernels; they must stay the same.
static_assert(
    std::is_same_v<crc_kernels::UpdateFunction,
                   std::uint32_t (*)(std::uint32_t, std::span<const std::uint8_t>,
                                     const std::array<std::array<std::uint32_t, 256>, 16>&)>);

cCRC32::cCRC32()
    : kernel(&crc_kernels::BestKernel()), update(kernel->update), updateShort(kernel->updateShort) {
    static_assert(kShortRun == crc_kernels::kShortRun);
    crc_kernels::BuildSliceTables(tables);
}

const char* cCRC32::KernelName() const {
    return kernel->name;
}

namespace {

// The register after `count` zero bits is a linear map of the register
// before: a 32 x 32 matrix over GF(2), kept as 32 columns.
using Operator = std::array<std::uint32_t, 32>;

std::uint32_t Apply(const Operator& op, std::uint32_t vector) {
    std::uint32_t sum = 0;
    for (int bit = 0; vector != 0; ++bit, vector >>= 1) {
        if (vector & 1u) {
            sum ^= op[static_cast<std::size_t>(bit)];
        }
    }
    return sum;
}

Operator Square(const Operator& op) {
    Operator squared;
    for (std::size_t n = 0; n < 32; ++n) {
        squared[n] = Apply(op, op[n]);
    }
    return squared;
}

}  // namespace

namespace {

// Hands `use` the register's map over 2^k zero bytes for each bit k set in
// `length`: together they advance the register over `length` zero bytes,
// in any order, since they are powers of one map.
template <typename Use>
void ForEachPowerIn(std::uint64_t length, const Use& use) {
    Operator odd;  // one zero bit
    odd[0] = 0xEDB88320u;
    for (std::size_t n = 1; n < 32; ++n) {
        odd[n] = 1u << (n - 1);
    }
    Operator even = Square(odd);  // two zero bits
    odd = Square(even);           // four
    while (length != 0) {
        even = Square(odd);  // each round doubles: first a byte of zeros
        if (length & 1u) {
            use(even);
        }
        length >>= 1;
        if (length == 0) {
            break;
        }
        odd = Square(even);
        if (length & 1u) {
            use(odd);
        }
        length >>= 1;
    }
}

}  // namespace

// CRC(A B) = CRC(A) advanced over as many zero bytes as B holds, xor
// CRC(B): the register's map over zeros is applied by repeated squaring.
std::uint32_t cCRC32::Combine(std::uint32_t crcA, std::uint32_t crcB, std::uint64_t lengthB) {
    ForEachPowerIn(lengthB, [&](const Operator& op) { crcA = Apply(op, crcA); });
    return crcA ^ crcB;
}

cCRC32::LengthShift::LengthShift(std::uint64_t length) {
    for (std::size_t n = 0; n < 32; ++n) {
        shift[n] = 1u << n;  // no zeros yet: the identity
    }
    ForEachPowerIn(length, [&](const Operator& op) {
        for (std::uint32_t& column : shift) {
            column = Apply(op, column);
        }
    });
}

std::uint32_t cCRC32::LengthShift::Combine(std::uint32_t crcA, std::uint32_t crcB) const {
    return Apply(shift, crcA) ^ crcB;
}
