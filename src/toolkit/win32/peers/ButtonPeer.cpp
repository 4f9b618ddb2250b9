// The peers of a push button and of a gradient button: the system's button, owner-drawn when it
// shows a glyph and always for a gradient button (which also lights up under the mouse); a click
// runs Button::Click.
#include <algorithm>

#include "toolkit/win32/BindingInternal.h"

namespace tk::win::detail {

namespace {

// A button with a glyph draws itself (the system's push button draws either a picture or a caption).
DWORD PushButtonStyle(const Button& b) {
    // Any glyph other than None makes the button owner-drawn so OnDrawItem paints it, and then the
    // default push-button style is not applied; without a glyph, isDefault picks between the
    // default and plain push-button styles.
    if (b.glyph != TButtonGlyph::None) return BS_OWNERDRAW;
    return b.isDefault ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON;
}

// OnDrawItem reserves a 16-pixel glyph cell plus a 4-pixel gap before the caption whenever it
// draws, even when the glyph draws nothing.
constexpr int kGlyphSize = 16;
constexpr int kGlyphGap = 4;

void DrawGlyph(HDC dc, TButtonGlyph glyph, int x, int y, bool enabled) {
    // Only the OK glyph draws a mark: a 3-pixel tick, green when enabled and grey text colour when
    // not; any other glyph leaves its cell blank.
    if (glyph != TButtonGlyph::OK) return;
    HPEN pen = CreatePen(PS_SOLID, 3, enabled ? RGB(0, 128, 0) : GetSysColor(COLOR_GRAYTEXT));
    HGDIOBJ old = SelectObject(dc, pen);
    const POINT tick[] = {{x + 2, y + 8}, {x + 6, y + 12}, {x + 13, y + 3}};
    Polyline(dc, tick, 3);
    SelectObject(dc, old);
    DeleteObject(pen);
}

// A 16 by 16 printer in colour c: framed paper in rows 0 to 5, a filled body in rows 5 to 12,
// framed output paper in rows 12 to 16, each relative to x and y.
void DrawPrinter(HDC dc, int x, int y, COLORREF c) {
    HBRUSH b = BrushFor(c);
    RECT paper{x + 4, y, x + 12, y + 5};
    FrameRect(dc, &paper, b);
    RECT body{x, y + 5, x + 16, y + 12};
    FillRect(dc, &body, b);
    RECT out{x + 4, y + 12, x + 12, y + 16};
    FrameRect(dc, &out, b);
}

// Fills the rectangle one pixel row at a time, blending each channel linearly so the top row is
// from and the bottom row is to; for a height of 3 with red going 0 to 200 the rows get 0, 100 and
// 200. The height is at least one row, and the divisor max(1, h - 1) keeps a one-row rectangle
// from dividing by zero, giving it the from colour.
void Gradient(HDC dc, const RECT& r, COLORREF from, COLORREF to) {
    int h = std::max(1L, r.bottom - r.top);
    for (int y = 0; y < h; ++y) {
        auto mix = [&](int a, int b) { return a + (b - a) * y / std::max(1, h - 1); };
        COLORREF c = RGB(mix(GetRValue(from), GetRValue(to)), mix(GetGValue(from), GetGValue(to)),
                         mix(GetBValue(from), GetBValue(to)));
        RECT line{r.left, r.top + y, r.right, r.top + y + 1};
        FillRect(dc, &line, BrushFor(c));
    }
}

// The focus rectangle is drawn 3 pixels inside r, and only while the item has the focus.
void DrawFocus(const DRAWITEMSTRUCT& di, const RECT& r) {
    if (!(di.itemState & ODS_FOCUS)) return;
    RECT fr = r;
    InflateRect(&fr, -3, -3);
    DrawFocusRect(di.hDC, &fr);
}

class ButtonPeer : public WinPeer {
public:
    explicit ButtonPeer(Button& b) : WinPeer(b), button(b) {}
    Button& button;

    const wchar_t* WindowClass() const override { return L"BUTTON"; }
    void AddStyles(DWORD& style, DWORD&) const override { style |= PushButtonStyle(button); }
    bool Focusable() const override { return true; }
    bool IsAccessTarget() const override { return true; }
    bool ClicksOnAccessKey() const override { return true; }
    Button* AsButton() override { return &button; }

    // The low four style bits hold the button type; BM_SETSTYLE with TRUE rewrites and redraws
    // only when the glyph or isDefault now calls for another type.
    void ApplyKind() override {
        DWORD want = PushButtonStyle(button);
        if ((GetWindowLongW(hwnd, GWL_STYLE) & 0x0F) != want) SendMessageW(hwnd, BM_SETSTYLE, want, TRUE);
    }

    // Only BN_CLICKED is acted on; other notifications are ignored.
    void OnCommand(int code) override {
        if (code == BN_CLICKED) ClickButton(button);
    }

    // A push button as the system draws one, with its glyph and caption centred together.
    bool OnDrawItem(const DRAWITEMSTRUCT& di) override {
        Button& b = button;
        // The paint probe, when set, is handed the button before anything is drawn.
        if (gPaintProbe) gPaintProbe(b);
        const bool enabled = b.Enabled() && !(di.itemState & ODS_DISABLED);
        const bool pushed = (di.itemState & ODS_SELECTED) != 0;
        RECT r = di.rcItem;
        // An enabled default button gets a one-pixel black frame, and the rectangle shrinks by one
        // so the system's push frame is drawn inside it.
        if (b.isDefault && enabled) {
            FrameRect(di.hDC, &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
            InflateRect(&r, -1, -1);
        }
        DrawFrameControl(di.hDC, &r, DFC_BUTTON, DFCS_BUTTONPUSH | (pushed ? DFCS_PUSHED : 0) | (enabled ? 0 : DFCS_INACTIVE));

        HGDIOBJ oldFont = SelectObject(di.hDC, FontFor(EffectiveFont(b)));
        const std::wstring& cap = b.Caption();
        SIZE text{};
        GetTextExtentPoint32W(di.hDC, cap.c_str(), static_cast<int>(cap.size()), &text);
        const int shift = pushed ? 1 : 0;
        // Glyph, gap and caption are centred as one block, clamped to the left edge when wider
        // than the button: a 100-pixel button with a 40-pixel caption puts the glyph at left + 20
        // and the caption at left + 40. Pushed moves everything one pixel right and down.
        int x = r.left + std::max<int>(0, (r.right - r.left - kGlyphSize - kGlyphGap - static_cast<int>(text.cx)) / 2) + shift;
        DrawGlyph(di.hDC, b.glyph, x, (r.top + r.bottom - kGlyphSize) / 2 + shift, enabled);
        x += kGlyphSize + kGlyphGap;
        const int y = (r.top + r.bottom - static_cast<int>(text.cy)) / 2 + shift;
        SetBkMode(di.hDC, TRANSPARENT);
        SetTextColor(di.hDC, GetSysColor(COLOR_BTNTEXT));
        // DrawStateW draws the caption embossed and greyed when disabled, in place of plain text
        // output.
        DrawStateW(di.hDC, nullptr, nullptr, reinterpret_cast<LPARAM>(cap.c_str()), static_cast<WPARAM>(cap.size()), x, y,
                   0, 0, DST_TEXT | (enabled ? DSS_NORMAL : DSS_DISABLED));
        SelectObject(di.hDC, oldFont);
        DrawFocus(di, r);
        return true;
    }
};

class GradientButtonPeer : public ButtonPeer {
public:
    explicit GradientButtonPeer(GradientButton& g) : ButtonPeer(g), gradient(g) {}
    GradientButton& gradient;
    bool hot = false;  // the mouse is over it

    // A gradient button is always owner-drawn, so ApplyKind has no style to change.
    void AddStyles(DWORD& style, DWORD&) const override { style |= BS_OWNERDRAW; }
    void ApplyKind() override {}
    bool RepaintsOnApply() const override { return true; }

    bool BeforeSystem(HWND h, UINT msg, WPARAM&, LPARAM, LRESULT&) override {
        // The first mouse move marks the button hot and asks for WM_MOUSELEAVE, which clears it;
        // each change repaints. Returning false leaves both messages to the system's button as
        // well.
        if (msg == WM_MOUSEMOVE && !tracking) {
            tracking = true;
            hot = true;
            TRACKMOUSEEVENT tme{sizeof(tme), TME_LEAVE, h, 0};
            TrackMouseEvent(&tme);
            InvalidateRect(h, nullptr, FALSE);
        } else if (msg == WM_MOUSELEAVE) {
            tracking = false;
            hot = false;
            InvalidateRect(h, nullptr, FALSE);
        }
        return false;
    }

    bool OnDrawItem(const DRAWITEMSTRUCT& di) override {
        GradientButton& gb = gradient;
        if (gPaintProbe) gPaintProbe(gb);
        // The state is picked in priority order: disabled, then pressed, then hot, else normal.
        const GradientButton::State* st = &gb.normal;
        if (!gb.Enabled() || (di.itemState & ODS_DISABLED))
            st = &gb.disabled;
        else if (di.itemState & ODS_SELECTED)
            st = &gb.down;
        else if (hot)
            st = &gb.hot;
        RECT r = di.rcItem;
        COLORREF from = ColorToRGB(st->fromColor), to = ColorToRGB(st->toColor);
        // balanceReversed runs the gradient from the toColor at the top to the fromColor at the
        // bottom.
        if (st->balanceReversed) std::swap(from, to);
        Gradient(di.hDC, r, from, to);
        HPEN hi = CreatePen(PS_SOLID, 1, ColorToRGB(st->borderHighlight));
        HPEN sh = CreatePen(PS_SOLID, 1, ColorToRGB(st->borderShadow));
        // The highlight pen draws the left and top edges from the bottom-left corner, the shadow
        // pen the right and bottom edges, all inside the rectangle at right - 1 and bottom - 1.
        HGDIOBJ old = SelectObject(di.hDC, hi);
        MoveToEx(di.hDC, r.left, r.bottom - 1, nullptr);
        LineTo(di.hDC, r.left, r.top);
        LineTo(di.hDC, r.right - 1, r.top);
        SelectObject(di.hDC, sh);
        LineTo(di.hDC, r.right - 1, r.bottom - 1);
        LineTo(di.hDC, r.left, r.bottom - 1);
        SelectObject(di.hDC, old);
        DeleteObject(hi);
        DeleteObject(sh);

        RECT text = r;
        const TFont& f = EffectiveFont(gb);
        COLORREF fg = ColorToRGB(f.color);
        // The icon sits 4 pixels in and is centred vertically; the caption area starts 22 pixels
        // in (4 + 16 + 2), so the caption centres in the room to the right of it.
        if (gb.showPrinterIcon) {
            DrawPrinter(di.hDC, r.left + 4, r.top + (r.bottom - r.top - 16) / 2, fg);
            text.left += 22;
        }
        HGDIOBJ oldFont = SelectObject(di.hDC, FontFor(f));
        SetBkMode(di.hDC, TRANSPARENT);
        SetTextColor(di.hDC, fg);
        std::wstring cap = gb.Caption();
        DrawTextW(di.hDC, cap.c_str(), static_cast<int>(cap.size()), &text, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        SelectObject(di.hDC, oldFont);
        DrawFocus(di, r);
        return true;
    }
};

}  // namespace

std::unique_ptr<WinPeer> MakeButtonPeer(Button& c) {
    return std::make_unique<ButtonPeer>(c);
}

std::unique_ptr<WinPeer> MakeGradientButtonPeer(GradientButton& c) {
    return std::make_unique<GradientButtonPeer>(c);
}

}  // namespace tk::win::detail
