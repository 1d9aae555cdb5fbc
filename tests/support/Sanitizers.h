#pragma once
// Whether this build runs under the address or thread sanitizer, which need
// descriptors and memory of their own: tests that take all of either, or
// measure them, stand aside there.

namespace testing_support {

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
inline constexpr bool kSanitized = true;
#else
inline constexpr bool kSanitized = false;
#endif

}  // namespace testing_support
