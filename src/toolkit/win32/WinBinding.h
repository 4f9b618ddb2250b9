#pragma once
// The Windows binding of the control layer: real windows for a tk::Form and its controls, the
// owner-drawn menu bar, timers, modal loops and the main message loop. Everything runs on the one
// GUI thread.
//
// Start-up of the program (after CoInitializeEx):
//     tk::win::InitBinding();              // window classes, Application::runner, WinPlatform,
//                                          // hourglass cursor, timer binding
//     TformMain* f = new TformMain;        // its timers bind themselves (see below)
//     tk::win::CreateFormWindows(*f);      // the form's window (hidden), every child control, the menu bar
//     f->Show();                           // shows the window; onShow runs
//     return tk::win::RunMessageLoop();    // until Application::Terminate() or the main form's window is gone
//
// Dialogs need nothing of this header: Form::ShowModal() creates the form's windows when they do
// not exist yet, runs a nested loop and hides the form again; the windows live until the Form
// object is destroyed (or DestroyFormWindows).
//
// Timers: every tk::Timer constructed after InitBinding is bound to SetTimer automatically
// (Enabled/Interval changes restart it, ticks run Timer::Tick through Application::RunHandler).
// A timer constructed before InitBinding is bound with RegisterTimer.
//
// The form's Left/Top/Width/Height are its OUTER bounds; ClientWidth/ClientHeight follow the
// window. onShow runs each time the form becomes visible, before the window appears (the main
// window is shown once). Closing the main form (close box or Form::Close, onClose not refusing)
// ends the program. Form::onResize runs after a size change, once the aligned controls are laid
// out (Top/Bottom stacked at the edges, Client filling the rest).
// Colours and fonts: a control shows its own Color()/Font(), or its parent's when ParentColor()/
// ParentFont() is set; edits, spin edits and combo boxes whose colour is still the control
// layer's default (clBtnFace) show the system's window colour.
// Keys: Tab and Shift+Tab move through the tab stops in creation order, Enter clicks the focused
// button or else the form's default button, Esc its cancel button.
// The colour dialog is tk::win::TColorDialog (ColorDialog.h); run it centred with
// AwDialogs::ExecuteCentered (src/dialogs/win32/AwDialogs.h).
#include <windows.h>

#include <functional>
#include <vector>

#include "toolkit/Controls.h"
#include "toolkit/Form.h"

namespace tk::win {

// Once, on the GUI thread, before any form is created. Safe to call again.
void InitBinding();

// Creates the windows of the form (hidden; Visible() becomes false) and of all its child
// controls, and the menu bar when the form has a MainMenu. When they exist, it only makes the
// windows of controls added since.
void CreateFormWindows(Form& form);
// Destroys the windows; the control objects stay as they are.
void DestroyFormWindows(Form& form);

// The window of a control or form (nullptr when it has none).
HWND WindowHandle(const Control& c);
// The control whose window this is (nullptr when none).
Control* ControlFromHandle(HWND h);
// The hidden application window that owns the forms (and the common dialogs); its text is the
// application's title.
HWND ApplicationHandle();
// The menu bar of a form's window (nullptr when none).
HMENU MenuHandle(const Form& form);

// Sets the menu bar's background (SetMenuInfo MIM_BACKGROUND with a solid brush kept by the
// binding) over the whole bar, the part right of the last item included. Same as
// form.Menu()->SetBackgroundColor(color).
void SetMenuBarBackground(Form& form, TColor color);

// Binds a timer created before InitBinding; Unregister stops and unbinds it.
void RegisterTimer(Timer& t);
void UnregisterTimer(Timer& t);

// The program's message loop; returns the exit code (0).
int RunMessageLoop();
// Dispatches every message waiting in the thread's queue, then returns (for tests).
void ProcessMessages();

// The height the HTML view's document needs at the given width (screen DC).
int HtmlViewDocumentHeight(const HtmlView& view, int width);

// Runs a call the system makes into the program (a window procedure, a hook) as the message loop
// runs an event handler: an exception, or a processor fault turned into one by
// Application::handlerGuard, goes to the application-wide handler here. Nothing escapes into the
// system's frames, and a fault is recovered from at this level, never past a modal loop that a
// handler further out is running.
void RunSystemCallback(Control* sender, const std::function<void()>& body);
// One message of a window procedure so run; a message whose handling failed answers 0.
LRESULT GuardedWindowProc(LRESULT (*body)(HWND, UINT, WPARAM, LPARAM), HWND h, UINT msg, WPARAM wp, LPARAM lp);

// Disables every visible, enabled window of this thread but except (none when null), as a modal
// window does to the others, and answers them; EnableWindows gives back those still there.
std::vector<HWND> DisableThreadWindows(HWND except);
void EnableWindows(const std::vector<HWND>& windows);

// For tests: called with the control before each painting of an HTML view, a group box or a
// gradient button (nullptr: none), so that a test can make painting fail.
void SetPaintProbeForTests(void (*probe)(const Control&));

// A Windows colour from a TColor (system colours resolved).
COLORREF ColorToRGB(TColor c);

}  // namespace tk::win
