/*
 * Runs a common dialog centred over a chosen window using a one-shot thread hook. Execute takes
 * the thread's visible topmost windows off topmost, binds HookProc to this object through a hook
 * stub, installs a WH_CALLWNDPROCRET hook and runs the dialog. HookProc waits for a matching
 * message, centres the window it concerns, makes that window topmost and removes its own hook. The
 * cleanup in Execute releases whatever hook and stub remain and restores the demoted windows.
 */
#include "dialogs/win32/AwDialogs.h"

#include <algorithm>
#include <vector>

#include "toolkit/FaultCleanup.h"
#include "toolkit/Form.h"
#include "toolkit/win32/WinBinding.h"

namespace AwDialogs {
namespace {

// The application's windows whose topmost state is taken off while a dialog runs.
BOOL CALLBACK CollectTopMost(HWND h, LPARAM lp) {
    // Only visible windows with the topmost extended style are collected. Returning TRUE lets the
    // enumeration continue over every top-level window of the thread.
    if (IsWindowVisible(h) && (GetWindowLongW(h, GWL_EXSTYLE) & WS_EX_TOPMOST))
        reinterpret_cast<std::vector<HWND>*>(lp)->push_back(h);
    return TRUE;
}

std::vector<HWND> NormalizeAllTopMosts() {
    std::vector<HWND> list;
    EnumThreadWindows(GetCurrentThreadId(), &CollectTopMost, reinterpret_cast<LPARAM>(&list));
    // These windows are demoted without moving, sizing or activating them, so the dialog made
    // topmost later sits above them.
    for (HWND h : list) SetWindowPos(h, HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    return list;
}

void RestoreTopMosts(const std::vector<HWND>& list) {
    // Windows are re-raised in reverse order, and only those still alive, because one may have
    // been destroyed while the dialog ran.
    for (auto it = list.rbegin(); it != list.rend(); ++it)
        if (IsWindow(*it)) SetWindowPos(*it, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

}  // namespace

TPoint CenteredPosition(const RECT& stay, const RECT& center, const RECT& workArea) {
    const int w = center.right - center.left, h = center.bottom - center.top;
    // The position is centred first and clamped afterwards. A 300-wide window over a stay window
    // spanning 0 to 800 gets x = (800 - 300) / 2 = 250. The max is applied last, so a window wider
    // than the work area is pinned to its left or top edge.
    int x = stay.left + ((stay.right - stay.left) - w) / 2;
    int y = stay.top + ((stay.bottom - stay.top) - h) / 2;
    x = std::max<int>(std::min<int>(x, workArea.right - w), workArea.left);
    y = std::max<int>(std::min<int>(y, workArea.bottom - h), workArea.top);
    return TPoint{x, y};
}

void CenterWindow(HWND WindowToStay, HWND WindowToCenter) {
    RECT stay{}, center{};
    GetWindowRect(WindowToStay, &stay);
    GetWindowRect(WindowToCenter, &center);
    MONITORINFO mi{};
    mi.cbSize = sizeof(mi);
    RECT work{};
    // If the monitor's information cannot be read, the primary work area is used instead.
    if (GetMonitorInfoW(MonitorFromWindow(WindowToStay, MONITOR_DEFAULTTONEAREST), &mi))
        work = mi.rcWork;
    else
        SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    TPoint p = CenteredPosition(stay, center, work);
    SetWindowPos(WindowToCenter, nullptr, p.x, p.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOOWNERZORDER);
}

HWND GetTopWindow() {
    HWND app = tk::win::ApplicationHandle();
    // GetLastActivePopup returns the application window itself when no pop-up is owned, which is
    // why that case falls through to the active window.
    HWND popup = app ? GetLastActivePopup(app) : nullptr;
    if (popup && popup != app && IsWindowVisible(popup)) return popup;
    HWND active = GetActiveWindow();
    if (tk::Control* c = tk::win::ControlFromHandle(active); c && c->Kind() == tk::ControlKind::Form) return active;
    tk::Form* main = tk::Application::Instance().MainForm();
    return main ? tk::win::WindowHandle(*main) : nullptr;
}

bool TAwCommonDialog::Execute() {
    std::vector<HWND> topMosts = NormalizeAllTopMosts();
    // Also when a fault inside the dialog is recovered from: a hook left behind would call a
    // stub whose object is gone.
    tk::FaultCleanup cleanup([&] {
        if (FWndHook) UnhookWindowsHookEx(FWndHook);
        FWndHook = nullptr;
        if (FHookProc) FreeHookInstance(FHookProc);
        FHookProc = nullptr;
        RestoreTopMosts(topMosts);
    });
    // If the system refuses a stub page, no hook is installed and the dialog simply runs
    // uncentred.
    FHookProc = MakeHookInstance(HookMethodOf<TAwCommonDialog, &TAwCommonDialog::HookProc>(this));
    if (FHookProc) FWndHook = SetWindowsHookExW(WH_CALLWNDPROCRET, FHookProc, nullptr, GetCurrentThreadId());
    return FDialog->Execute();
}

void TAwCommonDialog::HookProc(THookMessage& Msg) {
    // Negative codes are passed straight to the next hook, as the hook protocol requires.
    if (Msg.nCode < 0) {
        Msg.Result = static_cast<int32_t>(CallNextHookEx(FWndHook, Msg.nCode, Msg.wParam, Msg.lParam));
        return;
    }
    Msg.Result = 0;
    HWND dialog = FDialog->Handle();
    if (Msg.nCode != HC_ACTION || !dialog) return;
    const auto* ret = reinterpret_cast<const CWPRETSTRUCT*>(static_cast<intptr_t>(Msg.lParam));
    // With FClassVersion false, only WM_SHOWWINDOW can trigger the move; with it true, any message
    // that passes the window test below does.
    if (!FClassVersion && ret->message != WM_SHOWWINDOW) return;
    HWND owner = reinterpret_cast<HWND>(GetWindowLongW(dialog, GWL_HWNDPARENT));
    // The hook acts for a message to the dialog while it is owned by the expected owner, or for a
    // message to the dialog's owner window. The window the message is for is the one that gets
    // moved.
    if (!((ret->hwnd == dialog && owner == FDialog->OwnerWindow()) || ret->hwnd == owner)) return;
    if (FCenterWnd) CenterWindow(FCenterWnd, ret->hwnd);
    SetWindowPos(ret->hwnd, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE | SWP_NOOWNERZORDER);
    // This is the one-shot release, so Execute's cleanup finds null handles and only restores the
    // topmost windows.
    UnhookWindowsHookEx(FWndHook);
    FWndHook = nullptr;
    FreeHookInstance(FHookProc);
    FHookProc = nullptr;
}

bool ExecuteCentered(tk::win::TCommonDialog& Dialog, HWND WindowToCenterIn, bool ClassVersion) {
    TAwCommonDialog d;
    d.FClassVersion = ClassVersion;
    // The fallback window is chosen now, before the dialog's window exists, so the dialog cannot
    // be picked as its own centre.
    d.FCenterWnd = WindowToCenterIn ? WindowToCenterIn : GetTopWindow();
    d.FDialog = &Dialog;
    return d.Execute();
}

}  // namespace AwDialogs
