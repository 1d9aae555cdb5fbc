#pragma once

#include <string>

#include "platform/Date.h"

namespace forms {

// The file's last-modified date and time, in local time. A file that cannot
// be found raises FileNotFound (53) (PathNotFound (76) for a missing directory).
platform::Date FileDateTime(const std::string& path);

}  // namespace forms
