#pragma once
// Colours of the program's own dialogs.
#include "toolkit/Controls.h"
#include "toolkit/Types.h"

namespace dialogs {

// A flat button in one colour in every state; the pressed state shows by its swapped border.
void SetFlatButtonColours(tk::GradientButton& b, TColor background, TColor font);

}  // namespace dialogs
