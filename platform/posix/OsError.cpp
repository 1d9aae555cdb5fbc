#include "platform/OsError.h"

#include <cerrno>
#include <cstring>

#include <algorithm>
#include <array>

#include "platform/RuntimeError.h"

namespace platform {
namespace {

struct Mapping {
    int osCode;
    std::int32_t runtimeNumber;
};

constexpr std::array kMappings{
    Mapping{ENOENT, errors::FileNotFound},
    Mapping{ENOTDIR, errors::PathNotFound},
    Mapping{ELOOP, errors::PathNotFound},
    Mapping{EMFILE, errors::TooManyFiles},
    Mapping{ENFILE, errors::TooManyFiles},
    Mapping{EACCES, errors::PermissionDenied},
    Mapping{EPERM, errors::PermissionDenied},
    Mapping{EROFS, errors::PermissionDenied},
    Mapping{ETXTBSY, errors::PermissionDenied},
    Mapping{EBADF, errors::BadFileNameOrNumber},
    Mapping{ENAMETOOLONG, errors::BadFileNameOrNumber},
    Mapping{ENOMEM, errors::OutOfMemory},
    Mapping{ENXIO, errors::DeviceUnavailable},
    Mapping{ENODEV, errors::DeviceUnavailable},
    Mapping{ENOMEDIUM, errors::DiskNotReady},
    Mapping{EIO, errors::DeviceIoError},
    Mapping{ENOSPC, errors::DiskFull},
    Mapping{EDQUOT, errors::DiskFull},
    Mapping{EEXIST, errors::FileAlreadyExists},
    Mapping{EINVAL, errors::InvalidArgument},
    Mapping{EISDIR, errors::PathFileAccessError},
};

}  // namespace

std::int32_t RuntimeNumberForOsError(unsigned long osCode) {
    const auto found = std::find_if(kMappings.begin(), kMappings.end(), [osCode](const Mapping& m) {
        return static_cast<unsigned long>(m.osCode) == osCode;
    });
    return found != kMappings.end() ? found->runtimeNumber : errors::PathFileAccessError;
}

std::string SystemMessage(unsigned long osCode) {
    return std::strerror(static_cast<int>(osCode));
}

void RaiseLastOsError() {
    RaiseOsError(static_cast<unsigned long>(errno));
}

}  // namespace platform
