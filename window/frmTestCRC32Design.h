#pragma once

#include "platform/win32/forms/Design.h"

// The fixed design of the checker window.
extern const platform::forms::FormDesign kFrmTestCRC32Design;
