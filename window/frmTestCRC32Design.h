#pragma once

#include "forms/Design.h"

// The fixed design of the checker window.
extern const forms::FormDesign kFrmTestCRC32Design;
