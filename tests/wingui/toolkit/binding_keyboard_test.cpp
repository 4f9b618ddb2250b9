// The Windows binding under Wine, at the keyboard and in modal loops: modal forms and how they end,
// activation after a nested one, Enter and Esc, access letters, and the Tab order.
#include <windows.h>

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "BindingFixture.h"
#include "wingui/Keyboard.h"
#include "wingui/Screen.h"

namespace {

using bindingtest::AllKinds;
using bindingtest::Binding;
using bindingtest::PumpFor;
using tk::win::WindowHandle;
using wingui::Above;

// Runs f from a one-shot timer tick (inside whatever loop is running then).
class Later {
public:
    // The callback runs on the timer's first tick, so a Later declared just before ShowModal fires
    // inside that modal loop; it must stay alive until that tick, which is why each test keeps it
    // as a local.
    Later(int ms, std::function<void()> f) : fn_(std::move(f)) {
        timer_.SetInterval(ms);
        // The timer is disabled before fn_ runs so that a nested loop opened by fn_, which keeps
        // pumping, cannot deliver a second tick and run fn_ again.
        timer_.onTimer = [this] {
            timer_.SetEnabled(false);
            fn_();
        };
    }

private:
    // Declared before timer_, so timer_ is destroyed first and no tick can reach fn_ after it is
    // gone.
    std::function<void()> fn_;
    tk::Timer timer_{L"Later"};
};

// A dialog-bordered form whose OK button is the default with mrOk and whose Cancel button is the
// cancel button with mrCancel; the Enter and Esc test and both modal tests rely on these four
// settings.
struct Dialog : tk::Form {
    Dialog() : tk::Form(L"Dialog") {
        SetCaption(L"Dialog");
        SetBorderStyle(tk::TBorderStyle::Dialog);
        SetBounds(200, 200, 300, 150);
        edit.SetBounds(10, 10, 100, 21);
        ok.SetCaption(L"OK");
        ok.modalResult = tk::mrOk;
        ok.isDefault = true;
        ok.SetBounds(10, 50, 75, 25);
        cancel.SetCaption(L"Cancel");
        cancel.isCancel = true;
        cancel.modalResult = tk::mrCancel;
        cancel.SetBounds(100, 50, 75, 25);
    }
    tk::Edit edit{L"edit", this};
    tk::Button ok{L"ok", this};
    tk::Button cancel{L"cancel", this};
};

TEST_F(Binding, ModalFormEndsOnModalResultAndOnTheCloseBox) {
    AllKinds owner;
    tk::win::CreateFormWindows(owner);
    owner.Show();
    Dialog d;
    bool ownerDisabledMeanwhile = false;
    int shows = 0;
    d.onShow = [&] { ++shows; };

    // A button with a modal result ends the loop; the timer ticks inside the modal loop.
    Later click(30, [&] {
        ownerDisabledMeanwhile = !IsWindowEnabled(WindowHandle(owner));
        // Sent, not posted, so the click and the modal result it sets happen within this tick.
        SendMessageW(WindowHandle(d.ok), BM_CLICK, 0, 0);
    });
    EXPECT_EQ(d.ShowModal(), tk::mrOk);
    EXPECT_TRUE(ownerDisabledMeanwhile);
    EXPECT_TRUE(IsWindowEnabled(WindowHandle(owner)));
    EXPECT_FALSE(IsWindowVisible(WindowHandle(d)));
    EXPECT_FALSE(d.Visible());
    // One onShow per ShowModal; the second run below brings it to 2.
    EXPECT_EQ(shows, 1);

    // The close box asks onClose; a refusal keeps the dialog, the next close ends it with mrCancel.
    int closes = 0;
    // Setting None on the first close refuses it; the second close leaves the action as given,
    // which ends the loop with mrCancel.
    d.onClose = [&](tk::TCloseAction& a) {
        if (++closes == 1) a = tk::TCloseAction::None;
    };
    tk::Timer closer(L"closer");
    closer.SetInterval(30);
    // Fires every 30 ms until two closes were seen; posting puts WM_CLOSE through the modal loop's
    // queue rather than running onClose inside the timer handler.
    closer.onTimer = [&] {
        if (closes >= 2) return;
        PostMessageW(WindowHandle(d), WM_CLOSE, 0, 0);
    };
    EXPECT_EQ(d.ShowModal(), tk::mrCancel);
    // Stops further ticks from posting WM_CLOSE to the dialog after its loop has ended.
    closer.SetEnabled(false);
    EXPECT_EQ(closes, 2);
    EXPECT_EQ(shows, 2);
}

// A hook procedure gets no user data, so the activations it sees go into this global.
std::vector<HWND> gActivated;

// For WH_CALLWNDPROC, lp points at the message about to be delivered; each WM_ACTIVATE that
// activates a window (any state but WA_INACTIVE) appends that window, and every call is passed on
// down the chain.
LRESULT CALLBACK RecordActivation(int code, WPARAM wp, LPARAM lp) {
    const auto* m = reinterpret_cast<const CWPSTRUCT*>(lp);
    if (code == HC_ACTION && m->message == WM_ACTIVATE && LOWORD(m->wParam) != WA_INACTIVE) gActivated.push_back(m->hwnd);
    return CallNextHookEx(nullptr, code, wp, lp);
}

TEST_F(Binding, ANestedModalFormGivesActivationBackToTheFormBelow) {
    AllKinds owner;
    // The owner is the application's main form only for this test; it is cleared after outer's
    // loop so later tests start without one.
    tk::Application::Instance().SetMainForm(&owner);
    tk::win::CreateFormWindows(owner);
    owner.Show();
    Dialog outer, inner;
    inner.SetCaption(L"Inner");
    inner.SetBounds(250, 250, 300, 150);
    // Focus goes to the edit each time outer shows, which is what the focus check after the nested
    // dialog expects.
    outer.onShow = [&] { outer.SetFocus(&outer.edit); };
    HWND foreground = nullptr, active = nullptr, focus = nullptr;
    bool innerOnTop = false, outerAboveOwner = false;
    std::vector<HWND> activatedWhileClosing;
    // Runs inside outer's modal loop; close is created here, its tick comes inside inner's loop,
    // and as a local of this lambda it lives until inner.ShowModal returns.
    Later open(30, [&] {
        Later close(30, [&] {
            innerOnTop = GetForegroundWindow() == WindowHandle(inner) && Above(WindowHandle(inner), WindowHandle(outer));
            // Cleared right before the click so the list holds only activations caused by closing
            // inner.
            gActivated.clear();
            SendMessageW(WindowHandle(inner.ok), BM_CLICK, 0, 0);
        });
        // Installed for this thread only, before inner shows; what it sees before the close tick
        // is dropped by the clear there.
        HHOOK hook = SetWindowsHookExW(WH_CALLWNDPROC, RecordActivation, nullptr, GetCurrentThreadId());
        inner.ShowModal();
        UnhookWindowsHookEx(hook);
        activatedWhileClosing = gActivated;
        foreground = GetForegroundWindow();
        active = GetActiveWindow();
        focus = GetFocus();
        outerAboveOwner = Above(WindowHandle(outer), WindowHandle(owner));
        // Ends outer's loop from inside it, so outer.ShowModal returns mrOk.
        outer.SetModalResult(tk::mrOk);
    });
    EXPECT_EQ(outer.ShowModal(), tk::mrOk);
    tk::Application::Instance().SetMainForm(nullptr);
    EXPECT_TRUE(innerOnTop);
    EXPECT_EQ(foreground, WindowHandle(outer));
    EXPECT_EQ(active, WindowHandle(outer));
    EXPECT_EQ(focus, WindowHandle(outer.edit));
    EXPECT_TRUE(outerAboveOwner);
    EXPECT_EQ(activatedWhileClosing, std::vector<HWND>{WindowHandle(outer)}) << "no other window is activated on the way";
}

TEST_F(Binding, EnterPressesTheDefaultButtonAndEscTheCancelButton) {
    Dialog d;
    int oks = 0, cancels = 0;
    d.ok.onClick = [&] { ++oks; };
    d.cancel.onClick = [&] { ++cancels; };
    // Posted to the edit, which has the focus, so the binding must turn Enter in a child into a
    // click on the default button.
    Later enter(30, [&] { PostMessageW(WindowHandle(d.edit), WM_KEYDOWN, VK_RETURN, 0); });
    EXPECT_EQ(d.ShowModal(), tk::mrOk);
    EXPECT_EQ(oks, 1);
    Later esc(30, [&] { PostMessageW(WindowHandle(d.edit), WM_KEYDOWN, VK_ESCAPE, 0); });
    EXPECT_EQ(d.ShowModal(), tk::mrCancel);
    EXPECT_EQ(cancels, 1);
}

// A form whose captions mark access letters, as a dialog of the program would.
struct Lettered : tk::Form {
    // The & in each caption marks the access letter; off is disabled and j2000 starts checked.
    Lettered() : tk::Form(L"Lettered") {
        SetCaption(L"Lettered");
        SetBounds(150, 150, 400, 260);
        hostLabel.SetCaption(L"&Host:");
        hostLabel.SetBounds(10, 12, 40, 16);
        host.SetText(L"localhost");
        host.SetBounds(60, 10, 120, 21);
        use.SetCaption(L"&Use");
        use.SetBounds(10, 40, 80, 17);
        frame.SetCaption(L"&Frame");
        frame.SetBounds(10, 65, 200, 60);
        j2000.SetCaption(L"J&2000");
        j2000.SetBounds(10, 20, 80, 17);
        j2000.SetChecked(true);
        jnow.SetCaption(L"J&NOW");
        jnow.SetBounds(100, 20, 80, 17);
        apply.SetCaption(L"&Apply");
        apply.SetBounds(10, 140, 75, 25);
        off.SetCaption(L"&Off");
        off.SetBounds(100, 140, 75, 25);
        off.SetEnabled(false);
    }
    tk::Label hostLabel{L"hostLabel", this};
    tk::Edit host{L"host", this};
    tk::CheckBox use{L"use", this};
    tk::GroupBox frame{L"frame", this};
    tk::RadioButton j2000{L"j2000", &frame};
    tk::RadioButton jnow{L"jnow", &frame};
    tk::Button apply{L"apply", this};
    tk::Button off{L"off", this};
};

TEST_F(Binding, AccessLettersAnswerAsInTheSystemsDialogs) {
    Lettered f;
    tk::win::CreateFormWindows(f);
    f.Show();
    int applies = 0, offs = 0;
    f.apply.onClick = [&] { ++applies; };
    f.off.onClick = [&] { ++offs; };
    // Cases run in order on one form and share its state: case 2 checks use, case 3 moves the
    // radio choice from j2000 to jnow, so case 5 expects the group box to lead to jnow.
    const struct {
        const char* what;
        tk::Control* focus;
        std::initializer_list<WORD> press;
        std::function<void()> check;
    } cases[] = {
        {"a letter alone in an edit is text", &f.host, {'U'},
         [&] {
             EXPECT_NE(f.host.Text().find(L'u'), std::wstring::npos);
             EXPECT_FALSE(f.use.Checked());
         }},
        {"Alt+letter clicks a check box", &f.host, {VK_MENU, 'U'},
         [&] {
             EXPECT_TRUE(f.use.Checked());
             EXPECT_EQ(GetFocus(), WindowHandle(f.use));
         }},
        {"a letter alone on a check box clicks a radio button", &f.use, {'N'},
         [&] {
             EXPECT_TRUE(f.jnow.Checked());
             EXPECT_FALSE(f.j2000.Checked());
             EXPECT_EQ(GetFocus(), WindowHandle(f.jnow));
         }},
        {"a label leads to the edit after it", &f.use, {VK_MENU, 'H'},
         [&] { EXPECT_EQ(GetFocus(), WindowHandle(f.host)); }},
        {"a group box leads to its checked radio button", &f.host, {VK_MENU, 'F'},
         [&] { EXPECT_EQ(GetFocus(), WindowHandle(f.jnow)); }},
        {"Alt+letter presses a button", &f.host, {VK_MENU, 'A'}, [&] { EXPECT_EQ(applies, 1); }},
        {"a disabled button does not answer", &f.use, {VK_MENU, 'O'},
         [&] {
             EXPECT_EQ(offs, 0);
             EXPECT_EQ(GetFocus(), WindowHandle(f.use));
         }},
    };
    // Each case sets the focus, waits 30 ms for it to settle, presses its keys, waits 100 ms for
    // the resulting messages, then checks.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        f.SetFocus(c.focus);
        PumpFor(30);
        wingui::PressKeys(c.press);
        PumpFor(100);
        c.check();
    }
}

TEST_F(Binding, TabFollowsTheCreationOrderOfTabStops) {
    AllKinds f;
    tk::win::CreateFormWindows(f);
    f.Show();
    f.SetFocus(&f.edit);
    EXPECT_EQ(GetFocus(), WindowHandle(f.edit));
    EXPECT_EQ(f.ActiveControl(), &f.edit);
    // The read-only edit is no tab stop: Tab goes on to the spin edit.
    PostMessageW(WindowHandle(f.edit), WM_KEYDOWN, VK_TAB, 0);
    tk::win::ProcessMessages();
    EXPECT_EQ(GetFocus(), WindowHandle(f.spin));
    EXPECT_EQ(f.ActiveControl(), &f.spin);
    PostMessageW(WindowHandle(f.spin), WM_KEYDOWN, VK_TAB, 0);
    tk::win::ProcessMessages();
    // The combo is a drop-down, whose own child edit takes the focus, so the focused window's
    // parent is the combo.
    EXPECT_EQ(tk::win::ControlFromHandle(GetParent(GetFocus())), &f.combo);
}

}  // namespace
