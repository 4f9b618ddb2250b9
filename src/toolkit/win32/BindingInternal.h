#pragma once
// Shared inside the Windows binding (not for the program's other parts).
#include <windows.h>

#include <commctrl.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "toolkit/Controls.h"
#include "toolkit/Form.h"
#include "toolkit/Menu.h"
#include "toolkit/win32/WinBinding.h"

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

// ---- the binding's state (WinBinding.cpp) ----------------------------------------------------

extern HINSTANCE gInstance;
extern HWND gAppWindow;
extern bool gMainFormGone;  // the main form's window is gone: the message loop ends
extern void (*gPaintProbe)(const Control&);
extern int gNextId;
extern int gNextOrder;

// ---- one peer per control (peers/) -----------------------------------------------------------

// The window of one control. The base keeps what every kind shares (the window, the state last
// written to it, bounds, colours, fonts, hint, visibility, subclassing); each kind of control has
// its own peer type in peers/, which says how its window is made and answers its own messages.
class WinPeer : public ControlPeer {
public:
    explicit WinPeer(Control& c) : ctl(c), order(gNextOrder++) {}

    Control& ctl;
    HWND hwnd = nullptr;
    WNDPROC oldProc = nullptr;
    int order;
    bool syncing = false;      // writing state to the window: notifications are echoes
    bool userChange = false;   // running a setter for the user's change: keep the window as it is
    bool tracking = false;     // mouse-leave tracking is on
    // What was last written to the window.
    HFONT font = nullptr;
    COLORREF color = CLR_INVALID, fontColor = CLR_INVALID;
    TAlign align = TAlign::None;
    bool visible = false;
    std::wstring hint;

    void StateChanged(Control&) override { Apply(); }
    void Destroyed(Control&) override;

    // A child window of WindowClass(); subclassed unless the class is the binding's own.
    virtual void Create(HWND parent);
    virtual void Detach();
    // The control's state to its window.
    virtual void Apply();
    virtual void ApplyBounds();
    void ApplyHint();
    // The control's colour, or its parent's when it follows it.
    TColor BackColor() const;
    void PaintBackground(HDC dc);
    // A notification from the window (WM_COMMAND to its parent); echoes of the binding's own
    // writes are dropped.
    void Command(int code);

    // ---- what each kind says about itself
    virtual const wchar_t* WindowClass() const = 0;
    virtual void AddStyles(DWORD& /*style*/, DWORD& /*ex*/) const {}
    virtual bool OwnClass() const { return false; }  // the binding's window procedure, not subclassed
    virtual void Created(HWND /*parent*/) {}
    virtual HWND Companion() const { return nullptr; }  // a second window beside it (a spin edit's arrows)
    virtual std::wstring DisplayText() { return ctl.Caption(); }
    virtual bool ShowsCaption() const { return true; }
    virtual void FontSet() {}  // after a new font was given to the window
    virtual void ApplyKind() {}  // the kind's own state (check mark, items, range...)
    // Paints itself from the control's state: repainted after every change.
    virtual bool RepaintsOnApply() const { return false; }
    // Takes typed text (and so shows the window colour by default, and a letter alone is no
    // access key there).
    virtual bool TakesText() const { return false; }
    virtual bool Focusable() const { return false; }
    // Edits whose text is selected when the focus comes in other than by a click (FocusEntered).
    virtual bool SelectsAllOnEntry() const { return false; }
    // The mouse wheel turned over it comes to it, whichever window has the keyboard.
    virtual bool TakesWheelUnderMouse() const { return false; }
    // A tab stop of its group (radio buttons: one per group).
    virtual bool IsStopIn(const Control& /*parent*/) const { return true; }
    // A caption's access letter leads here: a button, check box or radio button is clicked, a
    // label or group box gives the focus to the tab stop that follows it.
    virtual bool IsAccessTarget() const { return false; }
    virtual bool ClicksOnAccessKey() const { return false; }
    virtual Button* AsButton() { return nullptr; }  // Enter clicks it when it has the focus
    virtual Form* AsForm() { return nullptr; }
    virtual bool DroppedDown() const { return false; }  // its list is open: the keys are the list's
    virtual bool LaysOutChildren() const { return false; }
    virtual HWND HintWindow() { return nullptr; }  // forms: the hint window of their controls

    // ---- messages
    virtual void OnCommand(int /*code*/) {}
    virtual void OnScroll(int /*code*/) {}
    virtual bool OnNotify(const NMHDR& /*nm*/, LPARAM /*lp*/, LRESULT& /*result*/) { return false; }
    virtual bool OnDrawItem(const DRAWITEMSTRUCT& /*di*/) { return false; }
    // A message to a window of the binding's own class.
    virtual LRESULT WindowMessage(HWND h, UINT msg, WPARAM wp, LPARAM lp);
    // The kind's own handling of such a message; false: the common handling follows.
    virtual bool KindMessage(HWND /*h*/, UINT /*msg*/, WPARAM /*wp*/, LPARAM /*lp*/, LRESULT& /*result*/) { return false; }
    virtual bool ErasesBackground() const { return true; }
    virtual void Paint(HDC /*dc*/) {}
    // A message to a subclassed system control before the system's procedure; true: answered
    // with result (wp may be changed on its way to the system).
    virtual bool BeforeSystem(HWND /*h*/, UINT /*msg*/, WPARAM& /*wp*/, LPARAM /*lp*/, LRESULT& /*result*/) { return false; }
    // The window was destroyed by the system (with its parent's window) while the control lives on.
    virtual void WindowGone(HWND /*h*/) {}

protected:
    // Called by Detach between forgetting the window and destroying it.
    virtual void Detaching(HWND /*h*/) {}
};

// The one place that looks at the kind of a control: a new peer of the right type.
std::unique_ptr<WinPeer> MakePeer(Control& c);
std::unique_ptr<WinPeer> MakeFormPeer(Form& c);
std::unique_ptr<WinPeer> MakePanelPeer(Panel& c);
std::unique_ptr<WinPeer> MakeToolBarPeer(ToolBar& c);
std::unique_ptr<WinPeer> MakeGroupBoxPeer(GroupBox& c);
std::unique_ptr<WinPeer> MakeLabelPeer(Label& c);
std::unique_ptr<WinPeer> MakeEditPeer(Edit& c);
std::unique_ptr<WinPeer> MakeSpinEditPeer(SpinEdit& c);
std::unique_ptr<WinPeer> MakeComboBoxPeer(ComboBox& c);
std::unique_ptr<WinPeer> MakeCheckBoxPeer(CheckBox& c);
std::unique_ptr<WinPeer> MakeRadioButtonPeer(RadioButton& c);
std::unique_ptr<WinPeer> MakeScrollBarPeer(ScrollBar& c);
std::unique_ptr<WinPeer> MakeButtonPeer(Button& c);
std::unique_ptr<WinPeer> MakeGradientButtonPeer(GradientButton& c);
std::unique_ptr<WinPeer> MakeHtmlViewPeer(HtmlView& c);

// ---- the peers' registry, window classes, fonts and brushes (WinBinding.cpp) ------------------

// The window classes of the binding's own windows.
extern const wchar_t kFormClass[];
extern const wchar_t kPanelClass[];
extern const wchar_t kGroupClass[];
extern const wchar_t kToolBarClass[];
extern const wchar_t kHtmlClass[];

WinPeer* PeerOf(HWND h);
WinPeer* PeerOf(const Control& c);
// The control a child window belongs to: itself, the edit inside a combo box, or an up-down.
WinPeer* PeerOfChild(HWND h);
// The peer answers the messages of this window (its own, or a second one such as a spin edit's
// arrows).
void RegisterWindow(HWND h, WinPeer* p);
void UnregisterWindow(HWND h);
void ForgetPeer(const Control& c);  // deletes its peer
// Messages a container receives about its child controls. True when handled.
bool HandleChildMessage(UINT msg, WPARAM wp, LPARAM lp, LRESULT& result);
// The window procedure of the system's controls, subclassed.
LRESULT CALLBACK SubclassProc(HWND h, UINT msg, WPARAM wp, LPARAM lp);
HFONT FontFor(const TFont& f);
HBRUSH BrushFor(COLORREF c);
const TFont& EffectiveFont(const Control& c);
// Wakes the loop waiting in GetMessage so that it looks at its end condition again.
void WakeLoop();
std::wstring WindowText(HWND h);
Form* FormOf(Control& c);
// Controls that follow their parent's colour or font are written again (peers/WinPeer.cpp).
void ApplyTreeColours(Control& c);

// ---- layout of aligned controls (Layout.cpp) --------------------------------------------------

void LayoutChildren(Control& parent);

// ---- focus and keyboard (Keyboard.cpp) --------------------------------------------------------

// The focus moved to a control by the program or the keyboard (not by a click): an edit that
// selects its text on entry comes with the whole text selected.
void FocusEntered(WinPeer& p);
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
