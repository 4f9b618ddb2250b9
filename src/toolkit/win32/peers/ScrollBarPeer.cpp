// The peer of a scroll bar: the system's scroll bar (vertical when taller than wide), its range
// and position written to it, the user's scrolling fed back through SetPosition.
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
};

}  // namespace

std::unique_ptr<WinPeer> MakeScrollBarPeer(ScrollBar& c) {
    return std::make_unique<ScrollBarPeer>(c);
}

}  // namespace tk::win::detail
