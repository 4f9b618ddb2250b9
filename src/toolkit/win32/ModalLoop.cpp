// The form runner: modal loops, closing as the close box does, focus asked for by the program.
#include "toolkit/Exceptions.h"
#include "toolkit/FaultCleanup.h"
#include "toolkit/Platform.h"
#include "toolkit/win32/BindingInternal.h"
#include "toolkit/win32/WinBinding.h"

namespace tk::win {

namespace {

struct ThreadWindows {
    HWND except;
    std::vector<HWND> disabled;
};

BOOL CALLBACK DisableOne(HWND h, LPARAM lp) {
    auto* tw = reinterpret_cast<ThreadWindows*>(lp);
    if (h != tw->except && IsWindowVisible(h) && IsWindowEnabled(h)) {
        tw->disabled.push_back(h);
        EnableWindow(h, FALSE);
    }
    return TRUE;
}

}  // namespace

std::vector<HWND> DisableThreadWindows(HWND except) {
    ThreadWindows tw{except, {}};
    EnumThreadWindows(GetCurrentThreadId(), &DisableOne, reinterpret_cast<LPARAM>(&tw));
    return tw.disabled;
}

void EnableWindows(const std::vector<HWND>& windows) {
    for (HWND w : windows)
        if (IsWindow(w)) EnableWindow(w, TRUE);
}

}  // namespace tk::win

namespace tk::win::detail {

// Closing as the close box does: the close query, then the end of a modal run, of the program
// (main form) or a hide.
void DoClose(Form& f) {
    if (!f.DoCloseQuery()) return;
    Application& app = Application::Instance();
    if (f.IsModal()) {
        if (f.ModalResult() == 0) f.SetModalResult(mrCancel);
        WakeLoop();
    } else if (&f == app.MainForm()) {
        app.Terminate();
        WakeLoop();
    } else {
        f.SetVisible(false);
    }
}

namespace {

class WinRunner : public Form::Runner {
public:
    int RunModal(Form& f) override {
        CreateFormWindows(f);
        WinPeer* p = PeerOf(f);
        HWND h = p ? p->hwnd : nullptr;
        if (!h) throw EInvalidOperation(L"Cannot create the window of a modal form");
        Application& app = Application::Instance();
        HWND previous = GetActiveWindow();
        const std::vector<HWND> disabled = DisableThreadWindows(h);
        // Also when the loop is left by an exception or a fault: the other windows must not stay
        // disabled, nor the form visible with no loop behind it.
        FaultCleanup restore([&] {
            EnableWindows(disabled);
            if (f.ModalResult() == 0) f.SetModalResult(mrCancel);
            f.SetVisible(false);
            if (previous && previous != h && IsWindow(previous) && IsWindowVisible(previous)) SetActiveWindow(previous);
        });
        if (f.Visible()) {
            ShowWindow(h, SW_SHOW);
            SetForegroundWindow(h);
        } else {
            f.SetVisible(true);
        }
        while (f.ModalResult() == 0) {
            if (!IsWindow(h) || !f.Visible() || app.Terminated()) {
                f.SetModalResult(mrCancel);
                break;
            }
            MSG m;
            BOOL r = GetMessageW(&m, nullptr, 0, 0);
            if (r == 0 || r == -1) {
                PostQuitMessage(static_cast<int>(m.wParam));
                f.SetModalResult(mrCancel);
                break;
            }
            Dispatch(m);
        }
        return f.ModalResult();
    }

    void CloseForm(Form& f) override {
        WinPeer* p = PeerOf(f);
        if (!p || !p->hwnd) {
            if (f.DoCloseQuery()) {
                if (f.IsModal() && f.ModalResult() == 0) f.SetModalResult(mrCancel);
                f.SetVisible(false);
            }
            return;
        }
        DoClose(f);
    }

    void FocusControl(Form& f, Control* c) override {
        WinPeer* fp = PeerOf(f);
        if (!fp || !fp->hwnd || !IsWindowVisible(fp->hwnd)) return;
        if (!c) {
            // No control to focus: the form's own window takes the keyboard, unless the focus is
            // already inside it.
            HWND focus = GetFocus();
            if (focus != fp->hwnd && !IsChild(fp->hwnd, focus)) SetFocus(fp->hwnd);
            return;
        }
        WinPeer* p = PeerOf(*c);
        if (p && p->hwnd && GetFocus() != p->hwnd) FocusEntered(*p);
    }
};

WinRunner gRunner;

}  // namespace

Form::Runner& FormRunner() {
    return gRunner;
}

}  // namespace tk::win::detail
