// The program starts the checker window and runs until it is closed.

#include <windows.h>

#include "window/frmTestCRC32.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    frmTestCRC32 window;
    window.Show();
    return window.Form().RunMessageLoop();
}
