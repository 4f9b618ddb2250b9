#pragma once
// The Windows side of the dialog kit: measuring the message dialog's HTML with GDI, the window
// frame metrics for dialogs sized by their client area, the desktop's corner that dialogs are
// kept right of and below, the focus and F10 press that open a menu bar, and the message's
// printer.

// Installs all of them; call once at start-up after the control binding is initialised.
void InstallDialogsWindowLayer();
