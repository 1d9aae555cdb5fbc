#include "platform/Buffers.h"

#include <atomic>

namespace platform {
namespace {

std::atomic<BufferGrowthCheck> growthCheck{nullptr};

}  // namespace

void SetBufferGrowthCheck(BufferGrowthCheck check) {
    growthCheck.store(check);
}

void SizeBuffer(std::vector<std::uint8_t>& buffer, std::size_t bytes) {
    if (bytes > buffer.size()) {
        if (const BufferGrowthCheck check = growthCheck.load()) {
            check(bytes);
        }
    }
    buffer.resize(bytes);
}

}  // namespace platform
