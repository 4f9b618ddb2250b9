#pragma once
// The Windows side of the dialog kit: measuring the message dialog's HTML with GDI, the window
// frame metrics for dialogs sized by their client area, and the F10 press that opens a menu bar.

// Installs all three; call once at start-up after the control binding is initialised.
void InstallDialogsWindowLayer();
