#include "platform/Processors.h"

#include <sched.h>

#include <algorithm>
#include <thread>

namespace platform {

// A mask too small for the machine's processors fails with EINVAL; the
// machine's count is the best answer then.
unsigned ProcessorsAvailable() {
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    if (sched_getaffinity(0, sizeof allowed, &allowed) == 0) {
        return std::max(1, CPU_COUNT(&allowed));
    }
    return std::max(1u, std::thread::hardware_concurrency());
}

}  // namespace platform
