#pragma once
// The readers' large buffers are sized through here, so that a test can
// make one allocation fail as a machine short of memory would, and see the
// program report it instead of ending.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace platform {

// Called before a buffer grows to `bytes`; raises std::bad_alloc to refuse.
using BufferGrowthCheck = void (*)(std::size_t bytes);

// Replaces the check (nullptr: none, the default); any thread may size
// buffers meanwhile.
void SetBufferGrowthCheck(BufferGrowthCheck check);

// Makes `buffer` hold `bytes`; raises std::bad_alloc when the memory cannot
// be had (or the check refuses it), leaving `buffer` as it was.
void SizeBuffer(std::vector<std::uint8_t>& buffer, std::size_t bytes);

}  // namespace platform
