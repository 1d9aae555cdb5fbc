#pragma once
// The runtime's screen and printer facts the dialogs need.

#include <cstdint>

namespace dialogs {

// Twips per screen pixel, vertically: 15 at 96 dots per inch.
double ScreenTwipsPerPixelY();

// The device context of the current (default) printer, created on first
// use and kept by the runtime for the life of the program; 0 when the
// system has no printer.
std::intptr_t CurrentPrinterDC();

}  // namespace dialogs
