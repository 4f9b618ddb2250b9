// The peer of a scroll bar: the system's scroll bar (vertical when taller than wide), its range
// and position written to it, the user's scrolling fed back through SetPosition. A notch of the
// mouse wheel over it is an arrow's step.
#include <windowsx.h>

#include "toolkit/win32/BindingInternal.h"

namespace tk::win::detail {

namespace {

class ScrollBarPeer : public WinPeer {
public:
    explicit ScrollBarPeer(ScrollBar& s) : WinPeer(s), bar(s) {}
    ScrollBar& bar;

    const wchar_t* WindowClass() const override { return L"SCROLLBAR"; }
    void AddStyles(DWORD& style, DWORD&) const override { style |= ctl.Height() >= ctl.Width() ? SBS_VERT : SBS_HORZ; }
    bool Focusable() const override { return true; }
    bool TakesWheelUnderMouse() const override { return true; }

    void ApplyKind() override {
        SCROLLINFO si{};
        si.cbSize = sizeof(si);
        si.fMask = SIF_RANGE | SIF_POS | SIF_DISABLENOSCROLL;
        si.nMin = bar.Min();
        si.nMax = bar.Max();
        si.nPos = bar.Position();
        SetScrollInfo(hwnd, SB_CTL, &si, TRUE);
    }

    void OnScroll(int code) override {
        int pos = bar.Position();
        switch (code) {
            case SB_LINEUP: pos -= bar.smallChange; break;
            case SB_LINEDOWN: pos += bar.smallChange; break;
            case SB_PAGEUP: pos -= bar.largeChange; break;
            case SB_PAGEDOWN: pos += bar.largeChange; break;
            case SB_TOP: pos = bar.Min(); break;
            case SB_BOTTOM: pos = bar.Max(); break;
            case SB_THUMBTRACK:
            case SB_THUMBPOSITION: {
                SCROLLINFO si{};
                si.cbSize = sizeof(si);
                si.fMask = SIF_TRACKPOS;
                GetScrollInfo(hwnd, SB_CTL, &si);
                pos = si.nTrackPos;
                break;
            }
            default: return;
        }
        RunEvent(&bar, [&] { bar.SetPosition(pos); });
    }

    // The wheel reaches the bar while it has the keyboard wherever the mouse is: it moves the bar
    // only with the mouse over it.
    bool BeforeSystem(HWND h, UINT msg, WPARAM& wp, LPARAM lp, LRESULT& result) override {
        if (msg != WM_MOUSEWHEEL) return false;
        result = 0;
        if (WindowFromPoint(POINT{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)}) != h) return true;
        wheel += GET_WHEEL_DELTA_WPARAM(wp);
        const int notches = wheel / WHEEL_DELTA;
        wheel %= WHEEL_DELTA;
        if (notches != 0) RunEvent(&bar, [&] { bar.SetPosition(bar.Position() - notches * bar.smallChange); });
        return true;
    }

private:
    int wheel = 0;  // the wheel's turn not yet a whole notch (high-resolution wheels)
};

}  // namespace

std::unique_ptr<WinPeer> MakeScrollBarPeer(ScrollBar& c) {
    return std::make_unique<ScrollBarPeer>(c);
}

}  // namespace tk::win::detail
