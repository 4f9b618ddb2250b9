#pragma once
// A top-level window (form) and the application object that runs the program's one GUI thread.
#include <exception>
#include <functional>
#include <string>
#include <vector>

#include "toolkit/Controls.h"
#include "toolkit/FaultCleanup.h"
#include "toolkit/Menu.h"

namespace tk {

enum class TCloseAction { None, Hide, Free, Minimize };

struct TBorderIcons {
    bool systemMenu = true;
    bool minimize = true;
    bool maximize = false;
};

enum class TBorderStyle { Sizeable, Dialog, ToolWindow, None };

// Hooks for the window messages a form may take over (WM_NCLBUTTONDOWN and friends).
struct TFormMessages {
    // A left press on the frame, with the hit-test code. Runs before the system's own handling.
    std::function<void(int hitTest)> onNcLButtonDown;
    // Min/max tracking size; the handler may change the four values.
    std::function<void(int& minW, int& minH, int& maxW, int& maxH)> onGetMinMaxInfo;
    std::function<void()> onEnterSizeMove;
    std::function<void()> onMove;
    std::function<void()> onExitSizeMove;
};

class Form : public Control {
public:
    explicit Form(std::wstring name);
    ~Form() override;

    TBorderIcons BorderIcons() const { return borderIcons_; }
    void SetBorderIcons(TBorderIcons b);
    TBorderStyle BorderStyle() const { return borderStyle_; }
    void SetBorderStyle(TBorderStyle s);
    bool Topmost() const { return topmost_; }
    void SetTopmost(bool t);

    MainMenu* Menu() const { return menu_; }
    void SetMenu(MainMenu* m) {
        menu_ = m;
        Invalidate();
    }

    // Client area size (outer size minus frame, caption and menu); the binding keeps it current.
    int ClientWidth() const { return clientWidth_; }
    int ClientHeight() const { return clientHeight_; }
    void SetClientSize(int w, int h);

    // Asks to close: runs onClose, which may refuse.
    void Close();
    // Runs the form modally until ModalResult is set or it is closed; returns ModalResult.
    int ShowModal();
    int ModalResult() const { return modalResult_; }
    void SetModalResult(int r);
    bool IsModal() const { return modal_; }

    // Keyboard focus within the form.
    Control* ActiveControl() const { return activeControl_; }
    void SetFocus(Control* c);

    std::function<void()> onCreate;
    std::function<void()> onShow;
    std::function<void(TCloseAction& action)> onClose;
    std::function<void()> onDestroy;
    std::function<void()> onPaint;
    // Runs after the client size changed (the window was resized).
    std::function<void()> onResize;
    TFormMessages messages;

    // Called by the window binding.
    void DoShow();
    bool DoCloseQuery();  // runs onClose; true when the form may close
    void SetModalFlag(bool m) { modal_ = m; }

    class Runner {
    public:
        virtual ~Runner() = default;
        virtual int RunModal(Form& f) = 0;  // nested message loop until the modal result is set
        virtual void CloseForm(Form& f) = 0;
        virtual void FocusControl(Form& f, Control* c) = 0;
    };

private:
    TBorderIcons borderIcons_;
    TBorderStyle borderStyle_ = TBorderStyle::Sizeable;
    bool topmost_ = false;
    MainMenu* menu_ = nullptr;
    int clientWidth_ = 0, clientHeight_ = 0;
    int modalResult_ = 0;
    bool modal_ = false;
    bool shownOnce_ = false;
    Control* activeControl_ = nullptr;
};

// A modal dialog made on demand in its holder variable for one call that shows it, and freed with
// the holder reset when that call ends, however it ends (a fault recovery included).
template <class TDialog>
class DialogForCall {
public:
    explicit DialogForCall(TDialog*& holder) : holder_(holder), release_([&holder] {
        delete holder;
        holder = nullptr;
    }) {
        if (!holder_) holder_ = new TDialog;
    }
    TDialog& operator*() const { return *holder_; }
    TDialog* operator->() const { return holder_; }

private:
    TDialog*& holder_;
    FaultCleanup release_;
};

// The program's one application object.
class Application {
public:
    static Application& Instance();

    const std::wstring& Title() const { return title_; }
    void SetTitle(const std::wstring& t) { title_ = t; }

    Form* MainForm() const { return mainForm_; }
    void SetMainForm(Form* f) { mainForm_ = f; }

    // Asks the program to end once control returns to the message loop.
    void Terminate() { terminated_ = true; }
    bool Terminated() const { return terminated_; }
    // For tests that share the one application object: forgets an earlier Terminate.
    void ResetTerminated() { terminated_ = false; }

    // The application-wide handler of exceptions that leave an event handler.
    std::function<void(Control* sender, const std::exception& e)> onException;
    // Runs an event handler the way the message loop does: an exception that escapes goes to
    // onException (an EAbort ends the handler silently). Without onException it propagates.
    void RunHandler(Control* sender, const std::function<void()>& handler);
    // Calls the handler for RunHandler. The Windows layer installs one that turns a processor
    // fault inside the handler (an access violation) into an exception; empty: a plain call.
    std::function<void(const std::function<void()>& handler)> handlerGuard;

    // The window layer in use (none in headless tests).
    Form::Runner* runner = nullptr;

    // Cursor shown while a long call runs.
    enum class Cursor { Default, HourGlass };
    void SetCursor(Cursor c);
    std::function<void(Cursor)> onCursorChange;

private:
    std::wstring title_;
    Form* mainForm_ = nullptr;
    bool terminated_ = false;
};

// The hourglass for the time of a scope: the default cursor comes back when the scope ends,
// however it ends (a fault recovery included).
class WaitCursor {
public:
    WaitCursor();

private:
    FaultCleanup restore_;
};

}  // namespace tk
