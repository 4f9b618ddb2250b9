// The peer of a form: a top-level window owned by the main form's (or the application's), its frame
// from the border style and icons, onShow before the window appears, the hint window of its
// controls, and the form's own messages (close, size, move, activation).
#include "toolkit/win32/BindingInternal.h"
#include "toolkit/win32/WinBinding.h"

namespace tk::win::detail {

namespace {

// Both style words are built from scratch. Border style None gives a captionless popup; any other
// gets a caption, with minimize and maximize boxes only alongside a system menu and never on a
// tool window. The main form gets WS_EX_APPWINDOW so it has a taskbar button.
void FormStyles(const Form& f, DWORD& style, DWORD& ex) {
    TBorderIcons icons = f.BorderIcons();
    style = WS_CLIPCHILDREN;
    ex = WS_EX_CONTROLPARENT;
    if (f.BorderStyle() == TBorderStyle::None) {
        style |= WS_POPUP;
    } else {
        style |= WS_OVERLAPPED | WS_CAPTION;
        if (icons.systemMenu) {
            style |= WS_SYSMENU;
            if (icons.minimize && f.BorderStyle() != TBorderStyle::ToolWindow) style |= WS_MINIMIZEBOX;
            if (icons.maximize && f.BorderStyle() != TBorderStyle::ToolWindow) style |= WS_MAXIMIZEBOX;
        }
        switch (f.BorderStyle()) {
            case TBorderStyle::Sizeable: style |= WS_THICKFRAME; break;
            case TBorderStyle::Dialog: style |= DS_MODALFRAME; ex |= WS_EX_DLGMODALFRAME; break;
            case TBorderStyle::ToolWindow: ex |= WS_EX_TOOLWINDOW; break;
            case TBorderStyle::None: break;
        }
    }
    if (f.Topmost()) ex |= WS_EX_TOPMOST;
    if (Application::Instance().MainForm() == &f) ex |= WS_EX_APPWINDOW;
}

// Apply rewrites only these bits, leaving WS_VISIBLE, WS_CLIPCHILDREN and the rest untouched;
// topmost is not in the masks because Apply sets it through SetWindowPos.
constexpr DWORD kFormStyleMask = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX | WS_THICKFRAME |
                                 DS_MODALFRAME;
constexpr DWORD kFormExMask = WS_EX_DLGMODALFRAME | WS_EX_TOOLWINDOW | WS_EX_APPWINDOW;

class FormPeer : public WinPeer {
public:
    explicit FormPeer(Form& f) : WinPeer(f), form(f) {}

    Form& form;
    HWND tooltip = nullptr;     // the hint window of the form's controls
    HWND savedFocus = nullptr;  // focus when deactivated
    // Set while onShow runs, so an Apply reached from inside the handler does not run onShow
    // again.
    bool inShow = false;

    const wchar_t* WindowClass() const override { return kFormClass; }
    bool OwnClass() const override { return true; }
    Form* AsForm() override { return &form; }

    void Create(HWND) override {
        DWORD style, ex;
        FormStyles(form, style, ex);
        // A form other than the main form is owned by the main form's window once that exists;
        // otherwise, and for the main form itself, by the application window.
        HWND owner = gAppWindow;
        Form* main = Application::Instance().MainForm();
        if (main && main != &form) {
            if (WinPeer* mp = PeerOf(*main); mp && mp->hwnd) owner = mp->hwnd;
        }
        hwnd = CreateWindowExW(ex, kFormClass, ctl.Caption().c_str(), style, ctl.Left(), ctl.Top(), ctl.Width(),
                               ctl.Height(), owner, nullptr, gInstance, nullptr);
        RegisterWindow(hwnd, this);
    }

    // The hint window is made on first request, owned by the form's window, with a 400-pixel wrap
    // width and a 15-second display time. It is null before the form has a window or when creation
    // fails, in which case the next call tries again.
    HWND HintWindow() override {
        if (!hwnd) return nullptr;
        if (!tooltip) {
            tooltip = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX,
                                      CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, hwnd, nullptr,
                                      gInstance, nullptr);
            if (!tooltip) return nullptr;
            SendMessageW(tooltip, TTM_SETMAXTIPWIDTH, 0, 400);
            SendMessageW(tooltip, TTM_SETDELAYTIME, TTDT_AUTOPOP, 15000);
        }
        return tooltip;
    }

    // Here the form's window still exists, so the hint window is destroyed explicitly; in
    // WindowGone it went with its owner and is only forgotten.
    void Detaching(HWND h) override {
        DetachMenu(h);
        if (tooltip) DestroyWindow(tooltip);
        tooltip = nullptr;
    }

    void Detach() override {
        // Taken before the base Detach, so the main-form check runs only when a window was really
        // there.
        const bool hadWindow = hwnd != nullptr;
        WinPeer::Detach();
        if (hadWindow) MainFormWindowGone();
    }

    void WindowGone(HWND h) override {
        DetachMenu(h);
        tooltip = nullptr;  // owned by the form's window, gone with it
        MainFormWindowGone();
    }

    void Apply() override;
    LRESULT WindowMessage(HWND h, UINT msg, WPARAM wp, LPARAM lp) override;

private:
    void SyncBounds();
    // The main form's window is gone, however: the message loop wakes to end the program.
    void MainFormWindowGone() {
        if (&ctl != Application::Instance().MainForm()) return;
        gMainFormGone = true;
        WakeLoop();
    }
};

void FormPeer::Apply() {
    if (!hwnd) return;
    Form& f = form;
    // syncing stays set while the window is written from the form and is cleared before onShow can
    // run.
    syncing = true;
    if (WindowText(hwnd) != f.Caption()) SetWindowTextW(hwnd, f.Caption().c_str());

    DWORD style, ex;
    FormStyles(f, style, ex);
    DWORD curStyle = static_cast<DWORD>(GetWindowLongW(hwnd, GWL_STYLE));
    DWORD curEx = static_cast<DWORD>(GetWindowLongW(hwnd, GWL_EXSTYLE));
    bool frameChanged = false;
    if ((curStyle & kFormStyleMask) != (style & kFormStyleMask)) {
        SetWindowLongW(hwnd, GWL_STYLE, static_cast<LONG>((curStyle & ~kFormStyleMask) | (style & kFormStyleMask)));
        frameChanged = true;
    }
    if ((curEx & kFormExMask) != (ex & kFormExMask)) {
        SetWindowLongW(hwnd, GWL_EXSTYLE, static_cast<LONG>((curEx & ~kFormExMask) | (ex & kFormExMask)));
        frameChanged = true;
    }
    // SWP_FRAMECHANGED makes the new frame styles take effect without moving, sizing or activating
    // the window.
    if (frameChanged)
        SetWindowPos(hwnd, nullptr, 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    if (static_cast<bool>(curEx & WS_EX_TOPMOST) != f.Topmost())
        SetWindowPos(hwnd, f.Topmost() ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);

    // Bounds are written only to a window in its normal state; minimized or maximized, its
    // rectangle is not the form's bounds, and SyncBounds skips that case too.
    if (!IsIconic(hwnd) && !IsZoomed(hwnd)) {
        RECT r;
        GetWindowRect(hwnd, &r);
        if (r.left != f.Left() || r.top != f.Top() || r.right - r.left != f.Width() || r.bottom - r.top != f.Height())
            SetWindowPos(hwnd, nullptr, f.Left(), f.Top(), f.Width(), f.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
    }
    if (AttachedMainMenu(hwnd) != f.Menu()) {
        if (f.Menu())
            AttachMenu(f, hwnd);
        else
            DetachMenu(hwnd);
    }
    COLORREF bg = ColorToRGB(BackColor());
    HFONT fnt = FontFor(EffectiveFont(f));
    COLORREF fg = ColorToRGB(f.Font().color);
    // The last applied colour, font and text colour are cached, so repainting and pushing colours
    // down the tree happen only on a change.
    if (bg != color || fnt != font || fg != fontColor) {
        color = bg;
        font = fnt;
        fontColor = fg;
        InvalidateRect(hwnd, nullptr, TRUE);
        ApplyTreeColours(f);
    }
    if (IsWindowEnabled(hwnd) != static_cast<BOOL>(f.Enabled())) EnableWindow(hwnd, f.Enabled());
    syncing = false;

    const bool vis = f.Visible();
    const bool winVis = IsWindowVisible(hwnd) != FALSE;
    if (vis && !winVis && !inShow) {
        // onShow runs before the window appears, as the program's start-up expects.
        inShow = true;
        RunEvent(&f, [&f] { f.DoShow(); });
        inShow = false;
        // onShow may have hidden the form or destroyed its window, so both are checked before
        // showing, bringing it to the front and focusing its first control.
        if (!hwnd || !f.Visible()) return;
        ShowWindow(hwnd, SW_SHOW);
        SetForegroundWindow(hwnd);
        FocusFirst(f);
    } else if (!vis && winVis) {
        ShowWindow(hwnd, SW_HIDE);
    }
}

void FormPeer::SyncBounds() {
    RECT c;
    GetClientRect(hwnd, &c);
    // A minimized window's client rectangle is empty, so the client size is kept from before; the
    // outer bounds are skipped for maximized windows as well.
    if (!IsIconic(hwnd)) form.SetClientSize(c.right, c.bottom);
    if (IsIconic(hwnd) || IsZoomed(hwnd)) return;
    RECT r;
    GetWindowRect(hwnd, &r);
    syncing = true;
    form.SetBounds(r.left, r.top, r.right - r.left, r.bottom - r.top);
    syncing = false;
}

LRESULT FormPeer::WindowMessage(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    Form& f = form;
    LRESULT result = 0;
    // Menu messages and notifications from child controls are handled before the form's own
    // messages.
    if (HandleMenuMessage(h, msg, wp, lp, result)) return result;
    if (HandleChildMessage(msg, wp, lp, result)) return result;
    switch (msg) {
        case WM_CLOSE:
            // WM_CLOSE never reaches DefWindowProcW, so the window closes only if DoClose closes
            // it.
            RunEvent(&f, [&f] { DoClose(f); });
            return 0;
        case WM_ERASEBKGND:
            // Returning 1 tells the system the background is already erased.
            PaintBackground(reinterpret_cast<HDC>(wp));
            return 1;
        case WM_PAINT: {
            PAINTSTRUCT ps;
            // The update region is validated before onPaint runs, so the handler draws on its own.
            BeginPaint(h, &ps);
            EndPaint(h, &ps);
            if (f.onPaint) RunEvent(&f, f.onPaint);
            return 0;
        }
        case WM_SIZE:
            if (wp != SIZE_MINIMIZED) {
                SyncBounds();
                LayoutChildren(f);
                if (f.onResize) RunEvent(&f, f.onResize);
            }
            return 0;
        case WM_MOVE:
            SyncBounds();
            if (f.messages.onMove) RunEvent(&f, f.messages.onMove);
            return 0;
        // The handler only observes; the message still goes on to DefWindowProcW so caption drags
        // and the frame buttons keep working.
        case WM_NCLBUTTONDOWN: {
            if (f.messages.onNcLButtonDown) {
                int hit = static_cast<int>(wp);
                RunEvent(&f, [&] { f.messages.onNcLButtonDown(hit); });
            }
            break;
        }
        case WM_GETMINMAXINFO: {
            if (f.messages.onGetMinMaxInfo) {
                // The track sizes are handed to the handler by reference and written back, and the
                // default processing is skipped.
                auto* mm = reinterpret_cast<MINMAXINFO*>(lp);
                int minW = mm->ptMinTrackSize.x, minH = mm->ptMinTrackSize.y;
                int maxW = mm->ptMaxTrackSize.x, maxH = mm->ptMaxTrackSize.y;
                RunEvent(&f, [&] { f.messages.onGetMinMaxInfo(minW, minH, maxW, maxH); });
                mm->ptMinTrackSize = POINT{minW, minH};
                mm->ptMaxTrackSize = POINT{maxW, maxH};
                return 0;
            }
            break;
        }
        case WM_ENTERSIZEMOVE:
            if (f.messages.onEnterSizeMove) RunEvent(&f, f.messages.onEnterSizeMove);
            return 0;
        case WM_EXITSIZEMOVE:
            SyncBounds();
            if (f.messages.onExitSizeMove) RunEvent(&f, f.messages.onExitSizeMove);
            return 0;
        case WM_ACTIVATE:
            // On deactivation the focused child is remembered. On activation while not minimized,
            // focus goes back to it if it is still a visible child; returning 0 then keeps the
            // default processing from moving the focus elsewhere.
            if (LOWORD(wp) == WA_INACTIVE) {
                HWND focus = GetFocus();
                if (focus && IsChild(h, focus)) savedFocus = focus;
            } else if (!HIWORD(wp)) {
                if (savedFocus && IsWindow(savedFocus) && IsChild(h, savedFocus) && IsWindowVisible(savedFocus)) {
                    SetFocus(savedFocus);
                    return 0;
                }
            }
            break;
    }
    return DefWindowProcW(h, msg, wp, lp);
}

}  // namespace

std::unique_ptr<WinPeer> MakeFormPeer(Form& c) {
    return std::make_unique<FormPeer>(c);
}

}  // namespace tk::win::detail
