#pragma once
// Shared inside the Windows binding (not for the program's other parts).
#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "toolkit/Form.h"
#include "toolkit/Menu.h"

namespace tk::win::detail {

// Runs an event handler as the message loop does; never lets an exception reach the system's
// frames (without an application-wide handler it is written to the debugger output).
void RunEvent(Control* sender, const std::function<void()>& handler);

// Handles WM_SETCURSOR while the hourglass is shown.
bool HandleWaitCursor(UINT msg, LRESULT& result);

// The owner-drawn menu bar of one form's window.
void AttachMenu(Form& form, HWND hwnd);  // builds (or rebuilds) the bar from form.Menu()
void DetachMenu(HWND hwnd);              // removes and frees it
HMENU AttachedMenu(HWND hwnd);
const MainMenu* AttachedMainMenu(HWND hwnd);
// WM_MEASUREITEM, WM_DRAWITEM (ODT_MENU), WM_COMMAND from the menu, WM_MENUCHAR, menu loop
// messages. True when handled.
bool HandleMenuMessage(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp, LRESULT& result);

// Timers on the hidden timer window.
void InitTimers(HINSTANCE inst);

// ---- the peers (WinBinding.cpp) ---------------------------------------------------------------

extern HINSTANCE gInstance;
extern HWND gAppWindow;
extern bool gMainFormGone;  // the main form's window is gone: the message loop ends
extern void (*gPaintProbe)(const Control&);
extern int gNextId;
extern int gNextOrder;

// ---- one peer per control ---------------------------------------------------------------------

class WinPeer : public ControlPeer {
public:
    explicit WinPeer(Control& c) : ctl(c), order(gNextOrder++) {}

    Control& ctl;
    HWND hwnd = nullptr;
    HWND updown = nullptr;  // spin edits
    HWND tooltip = nullptr; // forms: the hint window of their controls
    WNDPROC oldProc = nullptr;
    int order;
    bool syncing = false;      // writing state to the window: notifications are echoes
    bool userChange = false;   // running a setter for the user's change: keep the window as it is
    unsigned appliedSelChanges = 0;  // edits: the Edit::SelChanges() whose selection the window has
    bool inShow = false;
    bool hot = false;          // mouse over (gradient buttons)
    bool tracking = false;     // mouse-leave tracking is on
    HWND savedFocus = nullptr; // forms: focus when deactivated
    // What was last written to the window.
    HFONT font = nullptr;
    COLORREF color = CLR_INVALID, fontColor = CLR_INVALID;
    TAlign align = TAlign::None;
    bool visible = false;
    std::vector<std::wstring> items;
    std::wstring html, plainText;
    bool htmlValid = false;
    std::wstring hint;
    bool itemsValid = false;

    void StateChanged(Control&) override { Apply(); }
    void Destroyed(Control&) override;

    void Create(HWND parent);
    void Apply();
    void ApplyBounds();
    void ApplyForm();
    void ApplyHint();
    void Detach();
};

WinPeer* PeerOf(HWND h);
WinPeer* PeerOf(const Control& c);
// The control a child window belongs to: itself, the edit inside a combo box, or an up-down.
WinPeer* PeerOfChild(HWND h);
// Wakes the loop waiting in GetMessage so that it looks at its end condition again.
void WakeLoop();
std::wstring WindowText(HWND h);
Form* FormOf(Control& c);
bool IsEditLike(ControlKind k);
bool Focusable(const Control& c);
// Edits whose text is selected when the focus comes in by Tab.
bool SelectsAllOnEntry(const Control& c);

// ---- layout of aligned controls (Layout.cpp) --------------------------------------------------

void LayoutChildren(Control& parent);

// ---- focus and keyboard (Keyboard.cpp) --------------------------------------------------------

// Focus to the form's active control, or else its first tab stop.
void FocusFirst(Form& f);
void ClickButton(Button& b);
// Tab, Enter, Esc and access letters inside a form; true when the key was used.
bool PreTranslate(const MSG& m);

// ---- message loops (MessageLoop.cpp) ----------------------------------------------------------

// One message of a loop: the form's keys first, then the window's procedure.
void Dispatch(MSG& m);

// ---- the runner (ModalLoop.cpp) ---------------------------------------------------------------

Form::Runner& FormRunner();
// Closing as the close box does.
void DoClose(Form& f);

}  // namespace tk::win::detail
