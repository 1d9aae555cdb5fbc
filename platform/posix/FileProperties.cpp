#include "platform/FileProperties.h"

namespace platform {

// POSIX has no version library: our reader of program files stands in.
const FileProperties& SystemFileProperties() {
    return ReaderFileProperties();
}

}  // namespace platform
