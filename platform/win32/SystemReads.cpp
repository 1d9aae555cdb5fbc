#include "platform/win32/SystemReads.h"

namespace platform::native {

SystemReads& CurrentSystemReads() {
    static SystemReads reads{&ReadFile};
    return reads;
}

}  // namespace platform::native
