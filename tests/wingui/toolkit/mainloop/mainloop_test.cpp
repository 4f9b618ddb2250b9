// The program's message loop: it ends when the main form's window is gone or when the program is
// asked to end (checked each time a handler returns), and serves timers meanwhile. Asking the
// program to end cannot be undone, so this runs in a process of its own.
#include <windows.h>

#include <gtest/gtest.h>

#include "toolkit/Form.h"
#include "toolkit/win32/WinBinding.h"

namespace {

TEST(MainLoop, EndsWhenTheMainFormIsGoneThenWhenTheProgramIsAskedToEnd) {
    tk::win::InitBinding();
    tk::Application& app = tk::Application::Instance();

    // The main form's window destroyed: the loop returns.
    {
        tk::Form a(L"a");
        a.SetBounds(10, 10, 300, 200);
        app.SetMainForm(&a);
        tk::win::CreateFormWindows(a);
        a.Show();
        int ticks = 0;
        tk::Timer t(L"t");
        t.SetInterval(20);
        t.onTimer = [&] {
            if (++ticks == 3) tk::win::DestroyFormWindows(a);
        };
        EXPECT_EQ(tk::win::RunMessageLoop(), 0);
        EXPECT_EQ(ticks, 3);
        EXPECT_FALSE(app.Terminated());
        app.SetMainForm(nullptr);
    }

    // The close box of the main form: onClose may refuse; once it agrees the program ends. The
    // timer stops itself, so only the check after each handler can end the loop.
    tk::Form b(L"b");
    b.SetBounds(10, 10, 300, 200);
    app.SetMainForm(&b);
    tk::win::CreateFormWindows(b);
    b.Show();
    int closes = 0;
    b.onClose = [&](tk::TCloseAction& action) {
        if (++closes == 1) action = tk::TCloseAction::None;
    };
    tk::Timer t(L"closer");
    t.SetInterval(20);
    t.onTimer = [&] {
        if (closes == 2) {
            t.SetEnabled(false);
            return;
        }
        SendMessageW(tk::win::WindowHandle(b), WM_CLOSE, 0, 0);
        if (closes == 2) t.SetEnabled(false);
    };
    EXPECT_EQ(tk::win::RunMessageLoop(), 0);
    EXPECT_EQ(closes, 2);
    EXPECT_TRUE(app.Terminated());
    EXPECT_TRUE(IsWindow(tk::win::WindowHandle(b))) << "ending the program does not destroy the main window";
    app.SetMainForm(nullptr);
}

}  // namespace
