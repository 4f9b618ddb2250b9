#pragma once
// Running a system common dialog centred over a window, inside that window's monitor work area
// and above topmost windows: a one-shot WH_CALLWNDPROCRET hook moves the dialog's window the
// first time it is shown.
#include <windows.h>

#include "dialogs/win32/AwHookInstance.h"
#include "toolkit/Types.h"
#include "toolkit/win32/ColorDialog.h"

namespace AwDialogs {

// Runs Dialog centred over WindowToCenterIn (nullptr: GetTopWindow(), taken before the dialog
// opens); returns the dialog's own result. ClassVersion false moves the dialog on its show
// message, true on the first message once its window exists. When the system refuses the stub
// page or the hook, the dialog runs uncentred.
bool ExecuteCentered(tk::win::TCommonDialog& Dialog, HWND WindowToCenterIn = nullptr, bool ClassVersion = false);

// The application's last active visible pop-up (normally the main window), else the active form's
// window, else the main form's.
HWND GetTopWindow();

// Moves WindowToCenter over WindowToStay, kept inside the work area of WindowToStay's monitor;
// size, z-order and activation unchanged.
void CenterWindow(HWND WindowToStay, HWND WindowToCenter);
// The top-left corner CenterWindow gives, from the two window rectangles and the work area.
TPoint CenteredPosition(const RECT& stay, const RECT& center, const RECT& workArea);

class TAwCommonDialog {
public:
    HWND FCenterWnd = nullptr;
    tk::win::TCommonDialog* FDialog = nullptr;
    HOOKPROC FHookProc = nullptr;
    HHOOK FWndHook = nullptr;
    bool FClassVersion = false;

    bool Execute();
    void HookProc(THookMessage& Msg);
};

}  // namespace AwDialogs
