#include "dialogs/DialogColours.h"

#include <cwchar>

#include "common/Datamodule.h"
#include "toolkit/ColourContrast.h"
#include "toolkit/Exceptions.h"

TColor InvertColor(TColor Color) {
    if (Color < 0) throw ERangeError(L"Range check error");
    const int sum = (Color & 0xFF) + ((Color >> 8) & 0xFF) + ((Color >> 16) & 0xFF);
    return sum <= 384 ? clWhite : clBlack;
}

std::wstring SetHTMLFontColourStr(TColor pColor, TColor pBackgroundColor) {
    // A system colour cannot be named in HTML: such text shows white, as it always has.
    TColor text = pColor < 0 ? clWhite : pColor & 0xFFFFFF;
    // Text that does not stand out from the background (yellow on white, blue on black) would be
    // all but invisible. InvertColor's sum of channels is no measure of that: on lime it gives
    // white, which does not read either.
    if (pBackgroundColor >= 0 && !tk::ReadableOn(text, pBackgroundColor)) text = tk::BlackOrWhiteOn(pBackgroundColor);
    if (text == clBlack) return L"<font color=black>";
    if (text == clRed) return L"<font color=red>";
    if (text == clWhite) return L"<font color=white>";
    wchar_t hex[8];
    std::swprintf(hex, 8, L"#%02X%02X%02X", text & 0xFF, (text >> 8) & 0xFF, (text >> 16) & 0xFF);
    return L"<font color=" + std::wstring(hex) + L">";
}

namespace dialogs {

void SetFlatButtonColours(tk::GradientButton& b, TColor background, TColor font) {
    for (tk::GradientButton::State* s : {&b.normal, &b.hot, &b.down, &b.disabled}) {
        s->fromColor = background;
        s->toColor = background;
    }
    b.down.borderHighlight = b.normal.borderShadow;
    b.down.borderShadow = b.normal.borderHighlight;
    b.SetColor(background);
    b.SetFontColor(font);
}

void SetGradientButtonBorders(tk::GradientButton& b) {
    b.normal.borderHighlight = clNavy;
    b.normal.borderShadow = clNavy;
    b.hot.borderHighlight = clAqua;
    b.hot.borderShadow = clBlue;
    b.down.fromColor = clAqua;
    b.down.toColor = clAqua;
    b.down.borderHighlight = clBlue;
    b.down.borderShadow = clAqua;
    b.disabled.borderHighlight = clMaroon;
    b.disabled.borderShadow = clMaroon;
}

void SetGradientButtonColours(tk::GradientButton& b, TColor frm, TColor secondary) {
    b.normal.fromColor = secondary;
    b.normal.toColor = frm;
    b.normal.balanceReversed = false;
    b.hot.fromColor = secondary;
    b.hot.toColor = frm;
    b.hot.balanceReversed = true;
    b.disabled.fromColor = frm;
    b.disabled.toColor = frm;
    b.Invalidate();
}

void SetCustomColours(tk::Control& c) {
    c.SetColor(Globals.uCustomBackgroundColour);
    c.SetFontColor(Globals.uCustomFontColour);
}

void LoadHelpPane(tk::HtmlView& pane, const std::wstring& text) {
    // The pane stays in the panel colour (black) whatever the scheme, while the messages' tag
    // (uHTMLfontColour) is chosen for the window's background: on a light one it may be black.
    pane.LoadFromString(SetHTMLFontColourStr(Globals.uCurrentFontColour, Globals.uCurrentPanelColour) + text +
                        L"</font>");
    pane.defaultBackground = Globals.uCurrentPanelColour;
    pane.SetColor(Globals.uCurrentPanelColour);
}

}  // namespace dialogs
