/*
 * Checks that ActivateMainMenu on a form with a main menu makes the system enter its menu loop for
 * that form's window, both alone and when another window holds the focus. A thread hook of the
 * WH_CALLWNDPROC kind sets a flag once the form's window is sent WM_ENTERMENULOOP, and a one-shot
 * thread timer calls EndMenu so the menu's modal loop ends and the test goes on. The flag and the
 * handle are globals because the hook and timer procedures get no pointer of their own.
 */
#include <windows.h>

#include <gtest/gtest.h>

#include "dialogs/MenuPainting.h"
#include "dialogs/win32/DialogsWin.h"
#include "toolkit/Form.h"
#include "toolkit/Menu.h"
#include "toolkit/win32/WinBinding.h"

namespace {

HWND gFormWindow = nullptr;
bool gEnteredMenuLoop = false;

// Only the form's own window counts. The message is always passed on so other hooks and the window
// still see it.
LRESULT CALLBACK WatchMenuLoop(int code, WPARAM wp, LPARAM lp) {
    const auto* m = reinterpret_cast<const CWPSTRUCT*>(lp);
    if (code == HC_ACTION && m->hwnd == gFormWindow && m->message == WM_ENTERMENULOOP) gEnteredMenuLoop = true;
    return CallNextHookEx(nullptr, code, wp, lp);
}

// The timer is killed first so EndMenu runs only once, from the tick the menu's own loop
// dispatches.
void CALLBACK LeaveMenu(HWND, UINT, UINT_PTR id, DWORD) {
    KillTimer(nullptr, id);
    EndMenu();
}

TEST(MenuKeyWindow, ActivateMainMenuOpensTheMenuBar) {
    tk::win::InitBinding();
    InstallDialogsWindowLayer();
    tk::Form form(L"formMenuKey");
    form.SetBounds(100, 100, 400, 300);
    tk::MainMenu menu(L"MainMenu1");
    tk::MenuItem file(L"mnuFile", L"&File", &menu);
    tk::MenuItem exitItem(L"mnuExit", L"E&xit", &file);
    form.SetMenu(&menu);
    tk::win::CreateFormWindows(form);
    form.Show();
    gFormWindow = tk::win::WindowHandle(form);
    ASSERT_NE(gFormWindow, nullptr);
    tk::win::ProcessMessages();

    HHOOK hook = SetWindowsHookExW(WH_CALLWNDPROC, WatchMenuLoop, nullptr, GetCurrentThreadId());
    // The timer is armed before ActivateMainMenu because the menu loop can block that call until
    // EndMenu ends it.
    SetTimer(nullptr, 0, 300, LeaveMenu);
    ActivateMainMenu(form);
    // The wait runs up to 40 rounds of 25 ms, about one second, and stops as soon as the hook has
    // seen the menu loop.
    for (int i = 0; i < 40 && !gEnteredMenuLoop; ++i) {
        tk::win::ProcessMessages();
        Sleep(25);
    }
    UnhookWindowsHookEx(hook);
    EXPECT_TRUE(gEnteredMenuLoop);
    form.Hide();
    tk::win::DestroyFormWindows(form);
}

// The window that had the focus keeps no hold on F10: the form asked for takes the focus first,
// also when it has no focused control of its own.
TEST(MenuKeyWindow, ActivateMainMenuTakesTheFocusFromAnotherWindow) {
    tk::win::InitBinding();
    InstallDialogsWindowLayer();
    tk::Form form(L"formMenuKey");
    form.SetBounds(100, 100, 400, 300);
    tk::MainMenu menu(L"MainMenu1");
    tk::MenuItem file(L"mnuFile", L"&File", &menu);
    tk::MenuItem exitItem(L"mnuExit", L"E&xit", &file);
    form.SetMenu(&menu);
    tk::Form other(L"formOther");
    other.SetBounds(550, 100, 300, 200);
    tk::win::CreateFormWindows(form);
    tk::win::CreateFormWindows(other);
    form.Show();
    other.Show();
    gFormWindow = tk::win::WindowHandle(form);
    HWND otherWindow = tk::win::WindowHandle(other);
    ASSERT_NE(gFormWindow, nullptr);
    ASSERT_NE(otherWindow, nullptr);
    SetFocus(otherWindow);
    tk::win::ProcessMessages();
    ASSERT_EQ(GetFocus(), otherWindow);
    ASSERT_EQ(form.ActiveControl(), nullptr);

    // The flag is reset because the previous test may have left it true.
    gEnteredMenuLoop = false;
    HHOOK hook = SetWindowsHookExW(WH_CALLWNDPROC, WatchMenuLoop, nullptr, GetCurrentThreadId());
    SetTimer(nullptr, 0, 300, LeaveMenu);
    ActivateMainMenu(form);
    for (int i = 0; i < 40 && !gEnteredMenuLoop; ++i) {
        tk::win::ProcessMessages();
        Sleep(25);
    }
    UnhookWindowsHookEx(hook);
    EXPECT_TRUE(gEnteredMenuLoop);
    other.Hide();
    form.Hide();
    tk::win::DestroyFormWindows(other);
    tk::win::DestroyFormWindows(form);
}

}  // namespace
