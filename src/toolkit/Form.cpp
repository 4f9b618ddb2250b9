/*
 * Holds form state and routes closing, modal runs and focus through the installed
 * Application::runner; with no runner, Close runs the close query itself and ShowModal throws. The
 * single Application object runs event handlers through handlerGuard and onException. WaitCursor
 * sets the hourglass through onCursorChange and restores the default cursor when its scope ends.
 */
#include "toolkit/Form.h"

#include "toolkit/Exceptions.h"

namespace tk {

Form::Form(std::wstring name) : Control(ControlKind::Form, std::move(name), nullptr) {}

Form::~Form() = default;

void Form::SetBorderIcons(TBorderIcons b) {
    borderIcons_ = b;
    Invalidate();
}

void Form::SetBorderStyle(TBorderStyle s) {
    borderStyle_ = s;
    Invalidate();
}

void Form::SetTopmost(bool t) {
    topmost_ = t;
    Invalidate();
}

// Only records the values; unlike the style setters it does not call Invalidate.
void Form::SetClientSize(int w, int h) {
    clientWidth_ = w;
    clientHeight_ = h;
}

void Form::Close() {
    Application& app = Application::Instance();
    if (app.runner) {
        app.runner->CloseForm(*this);
        return;
    }
    // Headless: closing is the close query, then the form is gone from view.
    if (DoCloseQuery()) {
        // Result 2 is written only when nothing set a result earlier. An onClose that sets the
        // action to None keeps the form visible.
        if (modal_ && modalResult_ == 0) modalResult_ = 2;  // closed by the close box: cancel
        SetVisible(false);
    }
}

int Form::ShowModal() {
    Application& app = Application::Instance();
    // Reset before the runner check, so a throw still leaves ModalResult at 0.
    modalResult_ = 0;
    if (!app.runner) throw EInvalidOperation(L"No window layer to show a modal form");
    modal_ = true;
    // The FaultCleanup clears modal_ when this call ends, whether RunModal returns or throws.
    FaultCleanup lower([this] { modal_ = false; });
    return app.runner->RunModal(*this);
}

void Form::SetModalResult(int r) {
    modalResult_ = r;
}

void Form::SetFocus(Control* c) {
    activeControl_ = c;
    Application& app = Application::Instance();
    if (app.runner) app.runner->FocusControl(*this, c);
}

void Form::DoShow() {
    if (onShow) onShow();
    shownOnce_ = true;
}

bool Form::DoCloseQuery() {
    // The action starts as Hide and only None refuses, so Free and Minimize also let the form
    // close.
    TCloseAction action = TCloseAction::Hide;
    if (onClose) onClose(action);
    return action != TCloseAction::None;
}

Application& Application::Instance() {
    // A function-local static, made on the first call and shared by every caller.
    static Application app;
    return app;
}

void Application::RunHandler(Control* sender, const std::function<void()>& handler) {
    if (!handler) return;
    auto call = [&] {
        if (handlerGuard)
            handlerGuard(handler);
        else
            handler();
    };
    if (!onException) {
        call();
        return;
    }
    try {
        call();
    } catch (const EAbort&) {
    } catch (const std::exception& e) {
        onException(sender, e);
    }
}

void Application::SetCursor(Cursor c) {
    if (onCursorChange) onCursorChange(c);
}

WaitCursor::WaitCursor() : restore_([] { Application::Instance().SetCursor(Application::Cursor::Default); }) {
    Application::Instance().SetCursor(Application::Cursor::HourGlass);
}

}  // namespace tk
