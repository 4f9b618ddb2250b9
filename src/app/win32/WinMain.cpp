/*
 * Unicode Windows entry point; arguments unused, the whole run is CorvaneMain.
 */
#include <windows.h>

#include "app/win32/Startup.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    return CorvaneMain();
}
