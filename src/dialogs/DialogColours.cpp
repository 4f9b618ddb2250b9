#include "dialogs/DialogColours.h"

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

}  // namespace dialogs
