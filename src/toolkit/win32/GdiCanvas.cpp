/*
 * Draws owner-drawn menu items through GDI. Each canvas saves the DC's state when built and
 * restores it when destroyed. Text is drawn with a font made from a base LOGFONT in the wanted
 * weight, and each fill or frame uses a brush made for that one call. MenuFont gives the base when
 * the caller passes none.
 */
#include "toolkit/win32/GdiCanvas.h"

#include "toolkit/win32/WinBinding.h"

namespace tk::win {

namespace {

RECT ToRect(const TRect& r) {
    return RECT{r.left, r.top, r.right, r.bottom};
}

}  // namespace

HFONT MenuFont() {
    // Made on the first call and never deleted; when the metrics cannot be read, the stock GUI
    // font stands in.
    static HFONT font = [] {
        NONCLIENTMETRICSW ncm{};
        ncm.cbSize = sizeof(ncm);
        if (SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof(ncm), &ncm, 0)) return CreateFontIndirectW(&ncm.lfMenuFont);
        return static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
    }();
    return font;
}

// saved_ is taken before the first font or mode is set, so the destructor returns the DC to
// exactly what the caller handed over.
GdiCanvas::GdiCanvas(HDC dc, HFONT baseFont) : dc_(dc), saved_(SaveDC(dc)) {
    GetObjectW(baseFont ? baseFont : MenuFont(), sizeof(base_), &base_);
    // A bold base starts bold_ true, so SetFontBold(true) then changes nothing.
    bold_ = base_.lfWeight >= FW_BOLD;
    SetBkMode(dc_, TRANSPARENT);
    SelectFont();
}

GdiCanvas::~GdiCanvas() {
    // Restoring first takes font_ out of the DC, so it is no longer selected when it is deleted.
    RestoreDC(dc_, saved_);
    if (font_) DeleteObject(font_);
}

void GdiCanvas::SelectFont() {
    LOGFONTW lf = base_;
    lf.lfWeight = bold_ ? FW_BOLD : FW_NORMAL;
    HFONT f = CreateFontIndirectW(&lf);
    // The new font is selected before the old one is deleted, so the DC never holds a deleted
    // font.
    SelectObject(dc_, f);
    if (font_) DeleteObject(font_);
    font_ = f;
}

void GdiCanvas::FillRect(const TRect& r, TColor color) {
    RECT rc = ToRect(r);
    HBRUSH b = CreateSolidBrush(ColorToRGB(color));
    ::FillRect(dc_, &rc, b);
    DeleteObject(b);
}

void GdiCanvas::FrameRect(const TRect& r, TColor color) {
    RECT rc = ToRect(r);
    HBRUSH b = CreateSolidBrush(ColorToRGB(color));
    ::FrameRect(dc_, &rc, b);
    DeleteObject(b);
}

void GdiCanvas::SetFontBold(bool bold) {
    // The same weight again makes no new font.
    if (bold == bold_) return;
    bold_ = bold;
    SelectFont();
}

void GdiCanvas::SetFontColor(TColor color) {
    SetTextColor(dc_, ColorToRGB(color));
}

void GdiCanvas::DrawTextRect(const std::wstring& text, const TRect& r, unsigned flags) {
    RECT rc = ToRect(r);
    DrawTextW(dc_, text.c_str(), static_cast<int>(text.size()), &rc, flags);
}

int GdiCanvas::TextHeight(const std::wstring& text) {
    SIZE sz{};
    GetTextExtentPoint32W(dc_, text.c_str(), static_cast<int>(text.size()), &sz);
    return sz.cy;
}

void GdiCanvas::DrawMenuCheck(const TRect& r) {
    RECT rc = ToRect(r);
    DrawFrameControl(dc_, &rc, DFC_MENU, DFCS_MENUCHECK);
}

}  // namespace tk::win
