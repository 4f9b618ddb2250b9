#pragma once
// GDI measuring and painting of an HTML view's document.
#include <windows.h>

#include <map>

#include "toolkit/Controls.h"
#include "toolkit/Html.h"

// The height in pixels the whole formatted document of the view needs at the given client width,
// margins included, measured with the fonts selectable into the given device context.
int HtmlDocumentHeight(HDC dc, const tk::HtmlView& view, int width);

// Fills the client rectangle with view.defaultBackground and paints the document laid out at the
// client's width, scrolled up by view.ScrollOffset() pixels.
void HtmlPaint(HDC dc, const RECT& client, const tk::HtmlView& view);

namespace tk {

// Measures text with GDI fonts made for each font spec. The fonts are shared by every measurer
// and live until the program ends: the views use a handful of specs and repaint often.
class GdiHtmlMeasurer : public HtmlMeasurer {
public:
    explicit GdiHtmlMeasurer(HDC dc) : dc_(dc) {}
    int TextWidth(const std::wstring& text, const HtmlFontSpec& font) override;
    int LineHeight(const HtmlFontSpec& font) override;
    int Ascent(const HtmlFontSpec& font) override;

    // The cached font of a spec (never to be deleted by the caller).
    static HFONT FontOf(const HtmlFontSpec& font);

private:
    const TEXTMETRICW& Metrics(const HtmlFontSpec& font);

    HDC dc_;
    std::map<HtmlFontSpec, TEXTMETRICW> metrics_;
};

}  // namespace tk
