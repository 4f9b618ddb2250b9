// What every peer shares: making a child window and subclassing it, bounds, text, colours, fonts,
// hint, visibility and z-order written to the window, and the common messages of the binding's
// own window classes.
#include <algorithm>

#include "toolkit/FaultCleanup.h"
#include "toolkit/win32/BindingInternal.h"
#include "toolkit/win32/WinBinding.h"

namespace tk::win::detail {

void ApplyTreeColours(Control& c) {
    for (Control* child : c.Children())
        if (child->ParentColor() || child->ParentFont()) child->Invalidate();
}

void WinPeer::Create(HWND parent) {
    DWORD style = WS_CHILD | WS_CLIPSIBLINGS;
    DWORD ex = 0;
    AddStyles(style, ex);
    const int id = gNextId++;
    hwnd = CreateWindowExW(ex, WindowClass(), L"", style, 0, 0, 0, 0, parent,
                           reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), gInstance, nullptr);
    if (!hwnd) return;
    RegisterWindow(hwnd, this);
    if (!OwnClass()) {
        oldProc = reinterpret_cast<WNDPROC>(
            SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&SubclassProc)));
    }
    Created(parent);
    // Later controls lie above earlier ones, as the program's layouts expect (a frame behind its
    // radio buttons); the tab order does not follow the z-order but the creation order.
    SetWindowPos(hwnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    if (HWND companion = Companion())
        SetWindowPos(companion, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

void WinPeer::Detach() {
    if (hwnd) {
        UnregisterWindow(hwnd);
        if (oldProc) SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(oldProc));
        oldProc = nullptr;
        HWND h = hwnd;
        hwnd = nullptr;
        Detaching(h);
        DestroyWindow(h);
    }
}

void WinPeer::Destroyed(Control& c) {
    Detach();
    c.SetPeer(nullptr);
    ForgetPeer(c);  // deletes this
}

// ---- state to window --------------------------------------------------------------------------

TColor WinPeer::BackColor() const {
    const Control* p = &ctl;
    while (p->ParentColor() && p->Parent()) p = p->Parent();
    TColor col = p->Color();
    if (col == clBtnFace && TakesText() && p == &ctl) return static_cast<TColor>(0xFF000000 | COLOR_WINDOW);
    return col;
}

void WinPeer::ApplyBounds() {
    int x = ctl.Left(), y = ctl.Top(), w = std::max(0, ctl.Width()), h = std::max(0, ctl.Height());
    RECT r;
    GetWindowRect(hwnd, &r);
    MapWindowPoints(nullptr, GetParent(hwnd), reinterpret_cast<POINT*>(&r), 2);
    if (r.left != x || r.top != y || r.right - r.left != w || r.bottom - r.top != h)
        SetWindowPos(hwnd, nullptr, x, y, w, h, SWP_NOZORDER | SWP_NOACTIVATE);
}

void WinPeer::ApplyHint() {
    if (ctl.Hint() == hint) return;
    hint = ctl.Hint();
    Form* f = FormOf(ctl);
    WinPeer* fp = f ? PeerOf(*f) : nullptr;
    HWND tooltip = fp ? fp->HintWindow() : nullptr;
    if (!tooltip) return;
    TOOLINFOW ti{};
    ti.cbSize = TTTOOLINFOW_V2_SIZE;
    ti.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    ti.hwnd = fp->hwnd;
    ti.uId = reinterpret_cast<UINT_PTR>(hwnd);
    SendMessageW(tooltip, TTM_DELTOOLW, 0, reinterpret_cast<LPARAM>(&ti));
    if (hint.empty()) return;
    std::wstring text = hint;
    ti.lpszText = text.data();
    SendMessageW(tooltip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&ti));
}

void WinPeer::Apply() {
    if (!hwnd) return;
    syncing = true;

    // Text: what the user sees is what a screen reader reads.
    std::wstring text = DisplayText();
    if (!userChange && ShowsCaption() && WindowText(hwnd) != text) SetWindowTextW(hwnd, text.c_str());

    ApplyBounds();

    // Font and colours.
    HFONT f = FontFor(EffectiveFont(ctl));
    COLORREF bg = ColorToRGB(BackColor());
    COLORREF fg = ColorToRGB(EffectiveFont(ctl).color);
    bool restyled = false;
    if (f != font) {
        font = f;
        SendMessageW(hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(f), FALSE);
        FontSet();
        restyled = true;
    }
    if (bg != color || fg != fontColor) {
        color = bg;
        fontColor = fg;
        restyled = true;
    }

    ApplyKind();

    // Tab stop bit (the binding's own Tab handling reads the control, screen readers the bit).
    LONG style = GetWindowLongW(hwnd, GWL_STYLE);
    LONG wantTab = ctl.TabStop() && Focusable() ? WS_TABSTOP : 0;
    if ((style & WS_TABSTOP) != wantTab) SetWindowLongW(hwnd, GWL_STYLE, (style & ~WS_TABSTOP) | wantTab);

    const HWND companion = Companion();
    if (IsWindowEnabled(hwnd) != static_cast<BOOL>(ctl.Enabled())) {
        EnableWindow(hwnd, ctl.Enabled());
        if (companion) EnableWindow(companion, ctl.Enabled());
    }
    bool vis = ctl.Visible();
    if (static_cast<bool>(GetWindowLongW(hwnd, GWL_STYLE) & WS_VISIBLE) != vis) {
        ShowWindow(hwnd, vis ? SW_SHOWNA : SW_HIDE);
        if (companion) ShowWindow(companion, vis ? SW_SHOWNA : SW_HIDE);
    }
    ApplyHint();
    syncing = false;

    // Z-order: BringToFront moved the control to the end of its parent's children.
    Control* parent = ctl.Parent();
    if (parent && !parent->Children().empty() && parent->Children().back() == &ctl) {
        HWND above = GetWindow(hwnd, GW_HWNDPREV);
        if (above && above != companion && PeerOf(above) && PeerOf(above) != this)
            SetWindowPos(hwnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    }
    if (restyled || RepaintsOnApply()) InvalidateRect(hwnd, nullptr, TRUE);
    if (restyled) ApplyTreeColours(ctl);
    // Alignment: the parent lays out its aligned children again when one of them changes.
    if (parent && (ctl.Align() != align || (ctl.Align() != TAlign::None && visible != vis))) {
        align = ctl.Align();
        visible = vis;
        LayoutChildren(*parent);
    }
    visible = vis;
}

void WinPeer::PaintBackground(HDC dc) {
    RECT r;
    GetClientRect(hwnd, &r);
    FillRect(dc, &r, BrushFor(ColorToRGB(BackColor())));
}

void WinPeer::Command(int code) {
    if (syncing) return;
    OnCommand(code);
}

// ---- messages of the binding's own window classes ---------------------------------------------

LRESULT WinPeer::WindowMessage(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    LRESULT result = 0;
    if (HandleChildMessage(msg, wp, lp, result)) return result;
    if (KindMessage(h, msg, wp, lp, result)) return result;
    switch (msg) {
        case WM_ERASEBKGND:
            // The HTML view and the group box paint their whole client area in WM_PAINT.
            if (ErasesBackground()) PaintBackground(reinterpret_cast<HDC>(wp));
            return 1;
        case WM_PAINT: {
            PAINTSTRUCT ps;
            HDC dc = BeginPaint(h, &ps);
            FaultCleanup endPaint([&] { EndPaint(h, &ps); });
            Paint(dc);
            return 0;
        }
        case WM_SIZE:
            if (LaysOutChildren()) LayoutChildren(ctl);
            return 0;
        case WM_MOUSELEAVE:
            tracking = false;
            return 0;
        case WM_LBUTTONDOWN:
            return 0;
        case WM_SETFOCUS:
        case WM_KILLFOCUS:
            if (msg == WM_SETFOCUS)
                if (Form* f = FormOf(ctl)) f->SetFocus(&ctl);
            return 0;
        case WM_GETDLGCODE:
            return 0;
    }
    return DefWindowProcW(h, msg, wp, lp);
}

}  // namespace tk::win::detail
