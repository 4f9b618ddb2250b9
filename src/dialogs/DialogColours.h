#pragma once
// The colours the program's small setup dialogs give their buttons and entry fields.
#include "toolkit/Controls.h"
#include "toolkit/Types.h"

namespace dialogs {

// A flat button in one colour; the pressed state shows by its swapped border.
void SetFlatButtonColours(tk::GradientButton& b, TColor background, TColor font);
// The custom scheme's colours, which entry fields keep whichever scheme is in use.
void SetCustomColours(tk::Control& c);

}  // namespace dialogs
