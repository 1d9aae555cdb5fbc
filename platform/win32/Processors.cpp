#include "platform/Processors.h"

#include <windows.h>

#include <algorithm>
#include <bitset>
#include <thread>

namespace platform {

// The pseudo handle of the current process has every access right and needs
// no closing. The call fails, or answers an empty mask, when the process
// has threads in several processor groups; the machine's count answers
// then.
unsigned ProcessorsAvailable() {
    DWORD_PTR process = 0;
    DWORD_PTR system = 0;
    if (GetProcessAffinityMask(GetCurrentProcess(), &process, &system) && process != 0) {
        return static_cast<unsigned>(std::bitset<sizeof(DWORD_PTR) * 8>(process).count());
    }
    return std::max(1u, std::thread::hardware_concurrency());
}

}  // namespace platform
