#include "tests/support/ReferenceCrc32.h"

#include <array>

namespace testing_support {
namespace {

constexpr std::uint32_t kPolynomial = 0xEDB88320u;
using Matrix = std::array<std::uint32_t, 32>;

std::uint32_t Times(const Matrix& matrix, std::uint32_t vector) {
    std::uint32_t sum = 0;
    for (int i = 0; vector != 0; ++i, vector >>= 1) {
        if (vector & 1u) {
            sum ^= matrix[i];
        }
    }
    return sum;
}

Matrix Square(const Matrix& matrix) {
    Matrix square{};
    for (int n = 0; n < 32; ++n) {
        square[n] = Times(matrix, matrix[n]);
    }
    return square;
}

}  // namespace

std::uint32_t ReferenceUpdate(std::uint32_t crc, std::span<const std::uint8_t> bytes) {
    for (const std::uint8_t byte : bytes) {
        crc ^= byte;
        for (int bit = 0; bit < 8; ++bit) {
            crc = (crc >> 1) ^ ((crc & 1u) ? kPolynomial : 0u);
        }
    }
    return crc;
}

std::uint32_t ReferenceCrc32(std::span<const std::uint8_t> bytes) {
    return ~ReferenceUpdate(0xFFFFFFFFu, bytes);
}

std::uint32_t ReferenceUpdateZeros(std::uint32_t crc, std::uint64_t count) {
    // The operator for one zero bit, then for one zero byte (eight bits).
    Matrix op{};
    op[0] = kPolynomial;
    for (int n = 1; n < 32; ++n) {
        op[n] = 1u << (n - 1);
    }
    for (int i = 0; i < 3; ++i) {
        op = Square(op);
    }
    for (; count != 0; count >>= 1, op = Square(op)) {
        if (count & 1u) {
            crc = Times(op, crc);
        }
    }
    return crc;
}

}  // namespace testing_support
