#pragma once
// Size and place of the program's dialogs.
#include <string>

#include "toolkit/Form.h"

namespace dialogs {

// Sets the form's outer bounds: width x height centred over the application's main window (over
// the screen when there is none or the form is the main window); a left or top edge that would
// lie off the desktop is moved onto its edge, the window is not otherwise kept on the screen.
// Raises EIntOverflow when the sums do not fit.
void PlaceCentred(tk::Form& form, int width, int height);

// The same centring (over the main window, else the screen), then kept on the primary screen: a
// top or left edge off the screen moves onto it, and so does a bottom or right edge.
void PlaceCentredOnScreen(tk::Form& form, int width, int height);

// The top-left corner of the desktop, which spans every monitor and lies left of or above the
// primary screen's corner when a monitor stands there. The window layer installs the real one
// (src/dialogs/win32/DialogsWin.h); without one the desktop starts at (0, 0).
using TDesktopOrigin = TPoint (*)();
TDesktopOrigin SetDesktopOrigin(TDesktopOrigin origin);  // returns the previous one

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
