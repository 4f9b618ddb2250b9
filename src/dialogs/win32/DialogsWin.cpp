/*
 * Plugs Windows implementations into the dialog kit through its setters: HTML height from the view
 * binding, outer window size from client size, text width with GDI, a synthetic F10 press and the
 * message printer. InstallDialogsWindowLayer only registers them; the kit calls them later.
 */
#include "dialogs/win32/DialogsWin.h"

#include <windows.h>

#include "dialogs/DialogPlacement.h"
#include "dialogs/MenuPainting.h"
#include "dialogs/MessageDialog.h"
#include "dialogs/win32/MsgPrintWin.h"
#include "toolkit/win32/WinBinding.h"

namespace {

void PressF10() {
    // The synthetic press and release carry the scan code mapped from F10's virtual-key code.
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
    // When the form already has a window, its real styles replace the ones derived from
    // BorderStyle, so the measured frame matches the one on screen.
    if (HWND h = tk::win::WindowHandle(form)) {
        style = static_cast<DWORD>(GetWindowLongW(h, GWL_STYLE));
        exStyle = static_cast<DWORD>(GetWindowLongW(h, GWL_EXSTYLE));
    }
    RECT r{0, 0, clientWidth, clientHeight};
    // FALSE measures the frame without a menu bar.
    AdjustWindowRectEx(&r, style, FALSE, exStyle);
    return dialogs::OuterSize{r.right - r.left, r.bottom - r.top};
}

int TextWidth(const std::wstring& text, const tk::TFont& font) {
    HDC dc = GetDC(nullptr);
    // A negative height requests a character height of font.height pixels rather than a cell
    // height.
    HFONT f = CreateFontW(-font.height, 0, 0, 0, font.bold ? FW_BOLD : FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET,
                          OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, font.name.c_str());
    HGDIOBJ old = SelectObject(dc, f);
    SIZE size{};
    GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
    // The previous font is reselected before the created one is deleted, so the font is no longer
    // in the device context when it is destroyed.
    SelectObject(dc, old);
    DeleteObject(f);
    ReleaseDC(nullptr, dc);
    return size.cx;
}

}  // namespace

void InstallDialogsWindowLayer() {
    SetMsgHtmlMeasurer(
        [](const tk::HtmlView& view, int width) { return tk::win::HtmlViewDocumentHeight(view, width); });
    dialogs::SetFrameMeasure(&FrameMeasure);
    dialogs::SetTextWidthMeasure(&TextWidth);
    SetMenuKeyPress(&PressF10);
    InstallMessagePrinter();
}
