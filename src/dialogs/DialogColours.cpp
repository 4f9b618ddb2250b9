#include "dialogs/DialogColours.h"

#include "common/Datamodule.h"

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

}  // namespace dialogs
