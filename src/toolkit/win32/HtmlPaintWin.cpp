/*
 * Measures and paints an HTML view with GDI. GdiHtmlMeasurer answers LayoutHtml's questions about
 * widths, line heights and ascents. Fonts come from one program-wide cache keyed by HtmlFontSpec,
 * and text metrics are cached per measurer. HtmlDocumentHeight and HtmlPaint both parse and lay
 * out the view afresh on each call. HtmlPaint then draws only the lines that cross the client
 * rectangle, shifted by the clamped scroll offset.
 */
#include "toolkit/win32/HtmlPaintWin.h"

#include <algorithm>

namespace tk {

namespace {

class FontCache {
public:
    FontCache() = default;
    FontCache(const FontCache&) = delete;
    FontCache& operator=(const FontCache&) = delete;
    // The cache is a function-local static, so its fonts are deleted only when the program ends.
    ~FontCache() {
        for (auto& entry : fonts_) DeleteObject(entry.second);
    }

    HFONT Get(const HtmlFontSpec& spec) {
        auto it = fonts_.find(spec);
        if (it != fonts_.end()) return it->second;
        // A negative height asks for that character height in pixels; heights below 1 become 1, so
        // a spec of 0 asks for -1.
        HFONT f = CreateFontW(-std::max(spec.height, 1), 0, 0, 0, spec.bold ? FW_BOLD : FW_NORMAL, FALSE, FALSE, FALSE,
                              DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                              DEFAULT_PITCH | FF_DONTCARE, spec.family.c_str());
        // A failure gives the stock font, which stays out of the map: the next call tries again,
        // and the destructor never deletes a stock object.
        if (!f) return static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
        fonts_.emplace(spec, f);
        return f;
    }

private:
    std::map<HtmlFontSpec, HFONT> fonts_;
};

FontCache& Fonts() {
    static FontCache cache;
    return cache;
}

COLORREF ToColorRef(TColor c) {
    // A negative colour names a system colour by its low byte; any other colour is taken as its
    // low 24 bits of RGB.
    if (c < 0) return GetSysColor(c & 0xFF);
    return static_cast<COLORREF>(c & 0xFFFFFF);
}

HtmlViewFont ViewFont(const HtmlView& view) { return HtmlViewFont{view.defaultFontName, view.defaultFontHeight}; }

// The view has no text colour of its own: text outside any font tag is black.
HtmlLayout LayoutView(HDC dc, const HtmlView& view, int width) {
    GdiHtmlMeasurer measurer(dc);
    return LayoutHtml(ParseHtml(view.Html(), clBlack), width, ViewFont(view), measurer);
}

}  // namespace

HFONT GdiHtmlMeasurer::FontOf(const HtmlFontSpec& font) { return Fonts().Get(font); }

int GdiHtmlMeasurer::TextWidth(const std::wstring& text, const HtmlFontSpec& font) {
    if (text.empty()) return 0;
    // The spec's font is selected only for the measurement, so the DC keeps its previous font.
    HGDIOBJ old = SelectObject(dc_, FontOf(font));
    SIZE size{};
    GetTextExtentPoint32W(dc_, text.c_str(), static_cast<int>(text.size()), &size);
    SelectObject(dc_, old);
    return size.cx;
}

const TEXTMETRICW& GdiHtmlMeasurer::Metrics(const HtmlFontSpec& font) {
    auto it = metrics_.find(font);
    if (it == metrics_.end()) {
        TEXTMETRICW tm{};
        HGDIOBJ old = SelectObject(dc_, FontOf(font));
        // If the metrics cannot be read, the spec's height stands in, with four fifths of it as
        // the ascent: height 15 gives ascent 12.
        if (!GetTextMetricsW(dc_, &tm)) {
            tm.tmHeight = font.height;
            tm.tmAscent = font.height * 4 / 5;
        }
        SelectObject(dc_, old);
        // LayoutView makes a new measurer for each layout, so these metrics are cached for that
        // one layout only.
        it = metrics_.emplace(font, tm).first;
    }
    return it->second;
}

int GdiHtmlMeasurer::LineHeight(const HtmlFontSpec& font) { return Metrics(font).tmHeight; }

int GdiHtmlMeasurer::Ascent(const HtmlFontSpec& font) { return Metrics(font).tmAscent; }

}  // namespace tk

int HtmlDocumentHeight(HDC dc, const tk::HtmlView& view, int width) { return tk::LayoutView(dc, view, width).height; }

void HtmlPaint(HDC dc, const RECT& client, const tk::HtmlView& view) {
    HBRUSH background = CreateSolidBrush(tk::ToColorRef(view.defaultBackground));
    FillRect(dc, &client, background);
    DeleteObject(background);

    // The layout is made at the client's width, as HtmlDocumentHeight does with its width
    // argument.
    const tk::HtmlLayout layout = tk::LayoutView(dc, view, client.right - client.left);
    const int saved = SaveDC(dc);
    IntersectClipRect(dc, client.left, client.top, client.right, client.bottom);
    SetBkMode(dc, TRANSPARENT);
    SetTextAlign(dc, TA_LEFT | TA_TOP | TA_NOUPDATECP);
    // The view never scrolls past the end of its text: a larger offset (the conditions view's
    // scroll bar runs on below the text) keeps the last lines at the bottom of the view.
    const int lastOffset = std::max<int>(0, layout.height - (client.bottom - client.top));
    const int dy = client.top - std::clamp(view.ScrollOffset(), 0, lastOffset);
    for (const tk::HtmlLine& line : layout.lines) {
        // The break relies on the lines coming in top order: the first line starting at or below
        // the bottom ends the loop.
        if (line.top + line.height + dy <= client.top) continue;
        if (line.top + dy >= client.bottom) break;
        for (const tk::HtmlPlacedRun& run : line.runs) {
            // Cached fonts are never deleted here; RestoreDC puts back the caller's font.
            SelectObject(dc, tk::GdiHtmlMeasurer::FontOf(run.font));
            SetTextColor(dc, tk::ToColorRef(run.color));
            TextOutW(dc, client.left + run.x, dy + run.top, run.text.c_str(), static_cast<int>(run.text.size()));
        }
    }
    RestoreDC(dc, saved);
}
