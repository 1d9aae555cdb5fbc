#include "platform/posix/SystemReads.h"

#include <unistd.h>

namespace platform::native {

SystemReads& CurrentSystemReads() {
    static SystemReads reads{&::read, &::pread};
    return reads;
}

}  // namespace platform::native
