// Every kernel against the per-byte definition, on the same random inputs,
// lengths, alignments and chunkings.

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <string_view>

#include "engine/cCRC32.h"
#include "engine/kernels/Kernels.h"
#include "tests/support/ReferenceCrc32.h"
#include "tests/support/TempDir.h"

namespace crc_kernels {
// Test names and messages show a kernel by its name.
void PrintTo(const Kernel& kernel, std::ostream* out) {
    *out << kernel.name;
}
}  // namespace crc_kernels

namespace {

using testing_support::RandomBytes;

// What this processor runs, as the compiler's own feature detection reads it
// (the instructions and the system's saving of their registers): a check on
// the engine's detection, not a copy of it.
bool CpuRuns(std::string_view kernel) {
#if defined(__i386__) || defined(__x86_64__)
    __builtin_cpu_init();
    const bool pclmul = __builtin_cpu_supports("pclmul") && __builtin_cpu_supports("sse4.1");
    const bool vpclmul256 =
        pclmul && __builtin_cpu_supports("avx2") && __builtin_cpu_supports("vpclmulqdq");
    const bool vpclmul512 =
        pclmul && __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
        __builtin_cpu_supports("avx512vl") && __builtin_cpu_supports("vpclmulqdq");
#else
    const bool pclmul = false;
    const bool vpclmul256 = false;
    const bool vpclmul512 = false;
#endif
    if (kernel == "pclmul-128") {
        return pclmul;
    }
    if (kernel == "vpclmul-256") {
        return vpclmul256;
    }
    if (kernel == "vpclmul-512") {
        return vpclmul512;
    }
    return kernel == "bytewise" || kernel == "slice-by-16";
}

bool Built(std::string_view kernel) {
    const auto all = crc_kernels::AllKernels();
    return std::any_of(all.begin(), all.end(),
                       [kernel](const crc_kernels::Kernel& k) { return k.name == kernel; });
}

class KernelTest : public ::testing::TestWithParam<crc_kernels::Kernel> {
protected:
    void SetUp() override {
        if (!CpuRuns(GetParam().name)) {
            GTEST_SKIP() << "this processor lacks what the " << GetParam().name << " kernel needs";
        }
        ASSERT_TRUE(GetParam().available())
            << "the processor runs " << GetParam().name << " but the engine thinks not";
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

// The kernel a calculator picks is the fastest this processor runs, worked
// out here from the processor's features: a dispatch that settles for a
// slower kernel fails.
TEST(Kernels, TheCalculatorUsesTheFastestKernelTheProcessorRuns) {
#if (defined(__i386__) || defined(__x86_64__)) && !defined(CRC32_PORTABLE_ONLY)
    // This compiler builds every kernel, so every kernel is in the build.
    EXPECT_TRUE(Built("pclmul-128"));
    EXPECT_TRUE(Built("vpclmul-256"));
    EXPECT_TRUE(Built("vpclmul-512"));
#endif
    std::string expected = "slice-by-16";
    for (const char* faster : {"pclmul-128", "vpclmul-256", "vpclmul-512"}) {
        if (Built(faster) && CpuRuns(faster)) {
            expected = faster;
        }
    }
    const cCRC32 crc;
    EXPECT_EQ(crc.KernelName(), expected);
    std::printf("kernels here:");
    for (const crc_kernels::Kernel& kernel : crc_kernels::AllKernels()) {
        std::printf(" %s%s", kernel.name, CpuRuns(kernel.name) ? "" : " (not run here)");
    }
    std::printf("; the calculator uses %s\n", crc.KernelName());
}

// The choice for every kind of processor, worked out from a feature set:
// each ability on its own brings its own kernel, the widest wins, and with
// AVX-512 the runs too short for it go to the 128-bit kernel.
struct ChoiceCase {
    const char* name;
    crc_kernels::CpuFeatures features;
    const char* kernel;
    const char* shortRuns;  // the kernel for runs under kShortRun
};

void PrintTo(const ChoiceCase& c, std::ostream* out) {
    *out << c.name;
}

class KernelChoice : public ::testing::TestWithParam<ChoiceCase> {};

// The name of the kernel whose entry point is `update`.
std::string NameOf(crc_kernels::UpdateFunction update) {
    for (const crc_kernels::Kernel& kernel : crc_kernels::AllKernels()) {
        if (kernel.update == update) {
            return kernel.name;
        }
    }
    return "(no kernel)";
}

TEST_P(KernelChoice, FollowsEachFeatureOnItsOwn) {
    const ChoiceCase& c = GetParam();
    for (const char* kernel : {c.kernel, c.shortRuns}) {
        if (!Built(kernel)) {
            GTEST_SKIP() << kernel << " is not in this build";
        }
    }
    const crc_kernels::Kernel& chosen = crc_kernels::BestKernel(c.features);
    EXPECT_STREQ(chosen.name, c.kernel);
    EXPECT_EQ(NameOf(chosen.updateShort), c.shortRuns);
}

INSTANTIATE_TEST_SUITE_P(
    FeatureSets, KernelChoice,
    ::testing::Values(
        ChoiceCase{"None", {}, "slice-by-16", "slice-by-16"},
        ChoiceCase{"Pclmul", {.pclmul = true}, "pclmul-128", "pclmul-128"},
        ChoiceCase{"Vpclmul256", {.vpclmul256 = true}, "vpclmul-256", "vpclmul-256"},
        ChoiceCase{"Vpclmul512", {.vpclmul512 = true}, "vpclmul-512", "pclmul-128"},
        ChoiceCase{
            "PclmulAnd256", {.pclmul = true, .vpclmul256 = true}, "vpclmul-256", "vpclmul-256"},
        ChoiceCase{
            "PclmulAnd512", {.pclmul = true, .vpclmul512 = true}, "vpclmul-512", "pclmul-128"},
        ChoiceCase{"All",
                   {.pclmul = true, .vpclmul256 = true, .vpclmul512 = true},
                   "vpclmul-512",
                   "pclmul-128"}),
    [](const auto& info) { return std::string(info.param.name); });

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
