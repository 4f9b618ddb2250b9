#pragma once
// Shared inside the Windows binding (not for the program's other parts).
#include <windows.h>

#include <functional>

#include "toolkit/Form.h"
#include "toolkit/Menu.h"

namespace tk::win::detail {

// Runs an event handler as the message loop does; never lets an exception reach the system's
// frames (without an application-wide handler it is written to the debugger output).
void RunEvent(Control* sender, const std::function<void()>& handler);

// Handles WM_SETCURSOR while the hourglass is shown.
bool HandleWaitCursor(UINT msg, LRESULT& result);

// The owner-drawn menu bar of one form's window.
void AttachMenu(Form& form, HWND hwnd);  // builds (or rebuilds) the bar from form.Menu()
void DetachMenu(HWND hwnd);              // removes and frees it
HMENU AttachedMenu(HWND hwnd);
const MainMenu* AttachedMainMenu(HWND hwnd);
// WM_MEASUREITEM, WM_DRAWITEM (ODT_MENU), WM_COMMAND from the menu, WM_MENUCHAR, menu loop
// messages. True when handled.
bool HandleMenuMessage(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp, LRESULT& result);

// Timers on the hidden timer window.
void InitTimers(HINSTANCE inst);

}  // namespace tk::win::detail
