#pragma once
// Painting of the main window's owner-drawn menu in the user's colour scheme, and opening the
// menu bar from the keyboard.
#include "toolkit/Canvas.h"
#include "toolkit/Form.h"
#include "toolkit/Menu.h"
#include "toolkit/Types.h"

// One item of the menu bar: caption centred, bold and framed while highlighted.
void DrawMainMenuItem(const tk::MenuItem& pMenuItem, tk::Canvas& ACanvas, const TRect& ARect, bool Selected,
                      TColor pBackgroundColor, TColor pFontColorSelected, TColor pSelectedBorderColor);
// One item of a drop-down menu: caption left-aligned after room for the check mark.
void DrawSubMenuItem(const tk::MenuItem& pMenuItem, tk::Canvas& ACanvas, const TRect& ARect, bool Selected,
                     TColor pBackgroundColor, TColor pFontColorSelected, TColor pSelectedBorderColor);
// Fills the menu bar from the left edge of ARect to pFrmWidth.
void DrawLastMenuItem(tk::Canvas& ACanvas, const TRect& ARect, int pFrmWidth, TColor pColor);
// Focuses pFrm and opens its menu bar as if F10 had been pressed.
void ActivateMainMenu(tk::Form& pFrm);

// Presses and releases F10 on the keyboard as the window system sees it. The window layer installs
// it (src/dialogs/win32/DialogsWin.h); without one, ActivateMainMenu only focuses the form.
using TMenuKeyPress = void (*)();
TMenuKeyPress SetMenuKeyPress(TMenuKeyPress press);  // returns the previous one

// Gives the form's window the keyboard focus when neither it nor one of its controls has it: F10
// goes to the window with the focus, and a form without a focused control of its own would leave
// it elsewhere. Installed by the window layer with the key press.
