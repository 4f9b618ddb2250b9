#pragma once
// The colours the program's small setup dialogs give their buttons, entry fields and help panes,
// and the font tag that HTML texts (the messages, the help panes) open with.
#include <string>

#include "toolkit/Controls.h"
#include "toolkit/Types.h"

// White when red + green + blue <= 384, else black; a negative (system) colour raises ERangeError.
TColor InvertColor(TColor Color);
// The opening font tag of an HTML text for a text colour shown on the given background: black,
// red and white by name, any other colour as "#RRGGBB"; a colour with less contrast to the
// background than readable text needs (tk::ReadableOn) gives way to black or white, whichever
// reads better on it (tk::BlackOrWhiteOn).
std::wstring SetHTMLFontColourStr(TColor pColor, TColor pBackgroundColor);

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
// Loads a setup window's help text into its pane in the panel colour's background, opened with
// the font tag of the current text colour on that background (not on the window's).
void LoadHelpPane(tk::HtmlView& pane, const std::wstring& text);

}  // namespace dialogs
