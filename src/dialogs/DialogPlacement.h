#pragma once
// Size and place of the program's dialogs.
#include <string>

#include "toolkit/Form.h"

namespace dialogs {

// Sets the form's outer bounds: width x height centred over the application's main window (over
// the primary screen when there is none or the form is the main window), then moved as little as
// needed to lie wholly inside the work area of the monitor that holds most of the main window.
// Raises EIntOverflow when the sums do not fit.
void PlaceCentred(tk::Form& form, int width, int height);

// The same with the centre rounded as the input dialogs round it: the main window's centre less
// half the dialog's size.
void PlaceCentredOnScreen(tk::Form& form, int width, int height);

// The top-left corner nearest to the window's own that puts the whole window inside the area; a
// window larger than the area gets the area's top or left edge, so that its title bar stays
// within reach.
TPoint KeepInside(const TRect& window, const TRect& area);

// The outer size of a window of the form's border style whose client area is clientWidth x
// clientHeight. The window layer installs the real frame metrics (src/dialogs/win32/DialogsWin.h);
// without one, a plain estimate of a caption and a thin frame is used.
struct OuterSize {
    int width = 0, height = 0;
};
using TFrameMeasure = OuterSize (*)(const tk::Form& form, int clientWidth, int clientHeight);
TFrameMeasure SetFrameMeasure(TFrameMeasure measure);  // returns the previous one
OuterSize OuterSizeForClient(const tk::Form& form, int clientWidth, int clientHeight);
// Gives the form a client area of clientWidth x clientHeight and the outer size that goes with
// it, keeping its place.
void SizeForClient(tk::Form& form, int clientWidth, int clientHeight);

// The width in pixels of one line of text in the font. The window layer installs the real
// measure (src/dialogs/win32/DialogsWin.h); without one every character counts half the font's
// height.
using TTextWidthMeasure = int (*)(const std::wstring& text, const tk::TFont& font);
TTextWidthMeasure SetTextWidthMeasure(TTextWidthMeasure measure);  // returns the previous one
int TextWidth(const std::wstring& text, const tk::TFont& font);

// Checked sums of the layout arithmetic: EIntOverflow instead of a wrapped value.
int CheckedAdd(int a, int b);
int CheckedSub(int a, int b);

}  // namespace dialogs
