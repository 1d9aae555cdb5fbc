// Every kernel against the per-byte definition, on the same random inputs,
// lengths, alignments and chunkings.

#include <gtest/gtest.h>

#include <random>

#include "engine/cCRC32.h"
#include "engine/kernels/Kernels.h"
#include "tests/support/ReferenceCrc32.h"
#include "tests/support/TempDir.h"

namespace {

using testing_support::RandomBytes;

class KernelTest : public ::testing::TestWithParam<crc_kernels::Kernel> {
protected:
    void SetUp() override {
        if (!GetParam().available()) {
            GTEST_SKIP() << "this processor lacks what the " << GetParam().name << " kernel needs";
        }
        crc_kernels::BuildSliceTables(tables);
    }

    std::uint32_t Kernel(std::uint32_t crc, const std::uint8_t* data, std::size_t length) {
        return GetParam().update(crc, {data, length}, tables);
    }
    std::uint32_t Definition(std::uint32_t crc, const std::uint8_t* data, std::size_t length) {
        return crc_kernels::UpdateBytewise(crc, {data, length}, tables);
    }

    crc_kernels::SliceTables tables;
};

TEST_P(KernelTest, EveryLengthUpTo1024AtEveryOffsetUpTo63) {
    const auto data = RandomBytes(1024 + 64, 21);
    std::mt19937 generator(5);
    for (std::size_t offset = 0; offset < 64; ++offset) {
        for (std::size_t length = 0; length <= 1024; ++length) {
            const std::uint32_t crc = offset % 2 ? generator() : 0xFFFFFFFFu;
            ASSERT_EQ(Kernel(crc, data.data() + offset, length),
                      Definition(crc, data.data() + offset, length))
                << "offset " << offset << ", length " << length;
        }
    }
}

TEST_P(KernelTest, LargerLengths) {
    const auto data = RandomBytes((1 << 20) + 300, 22);
    for (const std::size_t length : {2047u, 4096u, 8191u, 8192u, 8193u, 65'536u + 17u, 1u << 20}) {
        for (const std::size_t offset : {0u, 1u, 7u, 63u}) {
            ASSERT_EQ(Kernel(0xFFFFFFFFu, data.data() + offset, length),
                      Definition(0xFFFFFFFFu, data.data() + offset, length))
                << "offset " << offset << ", length " << length;
        }
    }
}

TEST_P(KernelTest, RandomChunksChainToTheWhole) {
    const auto data = RandomBytes(200'000, 23);
    const std::uint32_t whole = Definition(0xFFFFFFFFu, data.data(), data.size());
    std::mt19937 generator(7);
    for (int round = 0; round < 20; ++round) {
        std::uint32_t crc = 0xFFFFFFFFu;
        std::size_t position = 0;
        while (position < data.size()) {
            const std::size_t chunk = std::min<std::size_t>(
                generator() % (round < 10 ? 600 : 20'000), data.size() - position);
            crc = Kernel(crc, data.data() + position, chunk);
            position += chunk;
        }
        ASSERT_EQ(crc, whole) << "round " << round;
    }
}

TEST(Kernels, TheDefinitionIsTheBitwiseOneAndCheckValueHolds) {
    crc_kernels::SliceTables tables;
    crc_kernels::BuildSliceTables(tables);
    const auto data = RandomBytes(4096, 24);
    EXPECT_EQ(crc_kernels::UpdateBytewise(0x12345678u, data, tables),
              testing_support::ReferenceUpdate(0x12345678u, data));
    const auto digits = testing_support::BytesOf("123456789");
    for (const crc_kernels::Kernel& kernel : crc_kernels::AllKernels()) {
        if (kernel.available()) {
            EXPECT_EQ(~kernel.update(0xFFFFFFFFu, digits, tables), 0xCBF43926u) << kernel.name;
        }
    }
}

TEST(Kernels, TheCalculatorUsesTheFastestAvailable) {
    const cCRC32 crc;
    EXPECT_STREQ(crc.KernelName(), crc_kernels::BestKernel().name);
    std::printf("kernels here:");
    for (const crc_kernels::Kernel& kernel : crc_kernels::AllKernels()) {
        std::printf(" %s%s", kernel.name, kernel.available() ? "" : " (not available)");
    }
    std::printf("; the calculator uses %s\n", crc.KernelName());
}

INSTANTIATE_TEST_SUITE_P(All, KernelTest,
                         ::testing::ValuesIn(crc_kernels::AllKernels().begin(),
                                             crc_kernels::AllKernels().end()),
                         [](const auto& info) {
                             std::string name = info.param.name;
                             for (char& c : name) {
                                 c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                             }
                             return name;
                         });

}  // namespace
