// The program's message loop and the loop that empties the queue for tests.
#include <windowsx.h>

#include "toolkit/win32/BindingInternal.h"
#include "toolkit/win32/WinBinding.h"

namespace tk::win {

namespace detail {

void Dispatch(MSG& m) {
    if (m.message == WM_MOUSEWHEEL) {
        // Windows before 10 (and 10 with "scroll inactive windows" off) give the wheel to the
        // window with the keyboard.
        HWND under = WindowFromPoint(POINT{GET_X_LPARAM(m.lParam), GET_Y_LPARAM(m.lParam)});
        if (WinPeer* p = PeerOf(under); p && p->TakesWheelUnderMouse()) m.hwnd = under;
    }
    if (PreTranslate(m)) return;
    TranslateMessage(&m);
    DispatchMessageW(&m);
}

}  // namespace detail

using detail::Dispatch;
using detail::gMainFormGone;

int RunMessageLoop() {
    Application& app = Application::Instance();
    ApplicationHandle();
    while (!app.Terminated() && !gMainFormGone) {
        MSG m;
        BOOL r = GetMessageW(&m, nullptr, 0, 0);
        if (r == 0 || r == -1) break;
        Dispatch(m);
    }
    return 0;
}

void ProcessMessages() {
    MSG m;
    while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) {
        if (m.message == WM_QUIT) {
            PostQuitMessage(static_cast<int>(m.wParam));
            return;
        }
        Dispatch(m);
    }
}

}  // namespace tk::win
