// The reduced window with real title-bar clicks on the main window, built in this process as the
// program builds it.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "app/Datamodule.h"
#include "app/Main.h"
#include "toolkit/win32/WinBinding.h"
#include "wingui/mainform/InProcessMain.h"

namespace {

void Pump(DWORD ms) {
    const DWORD until = GetTickCount() + ms;
    while (GetTickCount() < until) {
        tk::win::ProcessMessages();
        Sleep(20);
    }
}

// A left click on the middle of the window's title bar, as the mouse gives it.
void ClickTitleBar(HWND h) {
    RECT r;
    GetWindowRect(h, &r);
    SetForegroundWindow(h);
    Pump(100);
    SetCursorPos((r.left + r.right) / 2, r.top + GetSystemMetrics(SM_CYCAPTION) / 2 + 2);
    Pump(100);
    mouse_event(MOUSEEVENTF_LEFTDOWN, 0, 0, 0, 0);
    mouse_event(MOUSEEVENTF_LEFTUP, 0, 0, 0, 0);
    Pump(800);
}

std::wstring Title(HWND h) {
    wchar_t t[128] = {};
    GetWindowTextW(h, t, 128);
    return t;
}

TEST(ReducedWindow, TitleBarClicksReduceAndRestoreTheRealWindow) {
    mainwindowtest::TestPlatform platform;
    mainwindowtest::InProcessMain program(platform);
    TformMain* f = program.Create();
    HWND h = tk::win::WindowHandle(*f);
    ASSERT_NE(h, nullptr);
    Pump(300);

    f->mnuEnableMinimizeCvaneWindowOptions.Click();
    f->mnuUpperRight.Click();
    RECT full;
    GetWindowRect(h, &full);

    ClickTitleBar(h);
    RECT r;
    GetWindowRect(h, &r);
    EXPECT_EQ(r.right - r.left, 520);
    EXPECT_EQ(r.bottom - r.top, 40);
    EXPECT_EQ(r.left, GetSystemMetrics(SM_CXSCREEN) - 530);
    EXPECT_EQ(r.top, 0);
    EXPECT_EQ(Title(h), L"Corvane (left click here to restore window)");
    EXPECT_TRUE(uFormIsMinimized);

    ClickTitleBar(h);
    GetWindowRect(h, &r);
    EXPECT_EQ(r.right - r.left, full.right - full.left);
    EXPECT_EQ(r.bottom - r.top, full.bottom - full.top);
    // A click without a drag may count as a move that ends at the strip's place; either place is right.
    const bool atOldPlace = r.left == full.left && r.top == full.top;
    const bool atStripPlace = r.left == GetSystemMetrics(SM_CXSCREEN) - 530 && r.top == 0;
    EXPECT_TRUE(atOldPlace || atStripPlace) << r.left << "," << r.top;
    EXPECT_EQ(Title(h), L"Corvane (right click here to move, left click to reduce)");
    EXPECT_FALSE(uFormIsMinimized);
}

}  // namespace
