#include "dialogs/DialogColours.h"

#include "app/Datamodule.h"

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

void SetCustomColours(tk::Control& c) {
    c.SetColor(uCustomBackgroundColour);
    c.SetFontColor(uCustomFontColour);
}

}  // namespace dialogs
