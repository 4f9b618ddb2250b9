#include "dialogs/win32/DialogsWin.h"

#include <windows.h>

#include "dialogs/DialogPlacement.h"
#include "dialogs/uJlMsgHTML.h"
#include "dialogs/uMenu_Utils.h"
#include "toolkit/win32/WinBinding.h"

namespace {

void PressF10() {
    const BYTE scan = static_cast<BYTE>(MapVirtualKeyW(VK_F10, 0));
    keybd_event(VK_F10, scan, 0, 0);
    keybd_event(VK_F10, scan, KEYEVENTF_KEYUP, 0);
}

dialogs::OuterSize FrameMeasure(const tk::Form& form, int clientWidth, int clientHeight) {
    DWORD style = WS_CAPTION | WS_SYSMENU;
    DWORD exStyle = 0;
    switch (form.BorderStyle()) {
        case tk::TBorderStyle::Sizeable: style |= WS_THICKFRAME; break;
        case tk::TBorderStyle::Dialog: style |= DS_MODALFRAME; exStyle |= WS_EX_DLGMODALFRAME; break;
        case tk::TBorderStyle::ToolWindow: exStyle |= WS_EX_TOOLWINDOW; break;
        case tk::TBorderStyle::None: style = WS_POPUP; break;
    }
    if (HWND h = tk::win::WindowHandle(form)) {
        style = static_cast<DWORD>(GetWindowLongW(h, GWL_STYLE));
        exStyle = static_cast<DWORD>(GetWindowLongW(h, GWL_EXSTYLE));
    }
    RECT r{0, 0, clientWidth, clientHeight};
    AdjustWindowRectEx(&r, style, FALSE, exStyle);
    return dialogs::OuterSize{r.right - r.left, r.bottom - r.top};
}

TPoint DesktopOrigin() {
    return TPoint{GetSystemMetrics(SM_XVIRTUALSCREEN), GetSystemMetrics(SM_YVIRTUALSCREEN)};
}

}  // namespace

void InstallDialogsWindowLayer() {
    SetMsgHtmlMeasurer(
        [](const tk::HtmlView& view, int width) { return tk::win::HtmlViewDocumentHeight(view, width); });
    dialogs::SetFrameMeasure(&FrameMeasure);
    dialogs::SetDesktopOrigin(&DesktopOrigin);
    SetMenuKeyPress(&PressF10);
}
