#pragma once
// The colours the program's small setup dialogs give their buttons and entry fields.
#include "toolkit/Controls.h"
#include "toolkit/Types.h"

namespace dialogs {

// A flat button in one colour; the pressed state shows by its swapped border.
void SetFlatButtonColours(tk::GradientButton& b, TColor background, TColor font);
// The gradient buttons of the message and input dialogs: their fixed borders and plain aqua when
// pressed, and per call a gradient from secondary to the window's colour in the normal and (with
// the balance reversed) hot states, the window's colour when disabled.
void SetGradientButtonBorders(tk::GradientButton& b);
void SetGradientButtonColours(tk::GradientButton& b, TColor frm, TColor secondary);
// The custom scheme's colours, which entry fields keep whichever scheme is in use.
void SetCustomColours(tk::Control& c);

}  // namespace dialogs
