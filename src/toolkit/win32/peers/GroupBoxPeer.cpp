// The peer of a group box: a window of the binding's own class that paints its etched frame and
// caption over its whole client area, lays out its aligned children and leads its access letter
// to the tab stop that follows it.
#include "toolkit/win32/BindingInternal.h"

namespace tk::win::detail {

namespace {

class GroupBoxPeer : public WinPeer {
public:
    using WinPeer::WinPeer;
    const wchar_t* WindowClass() const override { return kGroupClass; }
    bool OwnClass() const override { return true; }
    void AddStyles(DWORD& style, DWORD& ex) const override {
        style |= WS_CLIPCHILDREN;
        ex |= WS_EX_CONTROLPARENT;
    }
    bool LaysOutChildren() const override { return true; }
    bool RepaintsOnApply() const override { return true; }
    bool IsAccessTarget() const override { return true; }
    bool ErasesBackground() const override { return false; }

    void Paint(HDC dc) override {
        if (gPaintProbe) gPaintProbe(ctl);
        RECT r;
        GetClientRect(hwnd, &r);
        FillRect(dc, &r, BrushFor(ColorToRGB(BackColor())));
        const TFont& f = EffectiveFont(ctl);
        HGDIOBJ old = SelectObject(dc, FontFor(f));
        TEXTMETRICW tm{};
        GetTextMetricsW(dc, &tm);
        RECT frame = r;
        frame.top += tm.tmHeight / 2;
        DrawEdge(dc, &frame, EDGE_ETCHED, BF_RECT);
        const std::wstring& cap = ctl.Caption();
        if (!cap.empty()) {
            RECT tr{8, 0, r.right - 8, tm.tmHeight};
            DrawTextW(dc, cap.c_str(), static_cast<int>(cap.size()), &tr, DT_SINGLELINE | DT_CALCRECT);
            RECT back{tr.left - 1, tr.top, tr.right + 1, tr.bottom};
            FillRect(dc, &back, BrushFor(ColorToRGB(BackColor())));
            SetBkMode(dc, TRANSPARENT);
            SetTextColor(dc, ColorToRGB(f.color));
            DrawTextW(dc, cap.c_str(), static_cast<int>(cap.size()), &tr, DT_SINGLELINE);
        }
        SelectObject(dc, old);
    }
};

}  // namespace

std::unique_ptr<WinPeer> MakeGroupBoxPeer(GroupBox& c) {
    return std::make_unique<GroupBoxPeer>(c);
}

}  // namespace tk::win::detail
