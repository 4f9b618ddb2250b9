#pragma once
// Runs modal forms headless, as the window layer does, but instead of a message loop it performs
// one scripted action (a click, a close-box close, a timer tick) and returns the form's ModalResult.
#include <functional>

#include "support/FakePlatform.h"
#include "toolkit/Form.h"
#include "toolkit/Platform.h"

namespace support {

class FakeFormRunner : public tk::Form::Runner {
public:
    std::function<void(tk::Form&)> action;
    int modalRuns = 0;
    bool closed = false;
    tk::Control* focused = nullptr;
    tk::Form* focusedForm = nullptr;

    int RunModal(tk::Form& f) override {
        ++modalRuns;
        closed = false;
        focused = nullptr;
        focusedForm = nullptr;
        f.Show();
        f.DoShow();
        if (action) action(f);
        return f.ModalResult();
    }
    // The close box and Form::Close: the close query, then mrCancel unless a result is set.
    void CloseForm(tk::Form& f) override {
        if (!f.DoCloseQuery()) return;
        if (f.ModalResult() == 0) f.SetModalResult(tk::mrCancel);
        closed = true;
        f.Hide();
    }
    void FocusControl(tk::Form& f, tk::Control* c) override {
        focusedForm = &f;
        focused = c;
    }
};

// The runner in use for a scope, with no main form; afterwards the previous runner is back and
// no main form is left behind.
class ScopedFormRunner {
public:
    explicit ScopedFormRunner(tk::Form::Runner& runner) : previous_(tk::Application::Instance().runner) {
        tk::Application::Instance().runner = &runner;
        tk::Application::Instance().SetMainForm(nullptr);
    }
    ~ScopedFormRunner() {
        tk::Application::Instance().runner = previous_;
        tk::Application::Instance().SetMainForm(nullptr);
    }
    ScopedFormRunner(const ScopedFormRunner&) = delete;
    ScopedFormRunner& operator=(const ScopedFormRunner&) = delete;

private:
    tk::Form::Runner* previous_;
};

// A headless window layer: the runner and a recording platform, both installed for its lifetime.
struct HeadlessWindowLayer {
    FakeFormRunner runner;
    FakePlatform platform;

private:
    ScopedPlatform installPlatform_{platform};
    ScopedFormRunner installRunner_{runner};
};

}  // namespace support
