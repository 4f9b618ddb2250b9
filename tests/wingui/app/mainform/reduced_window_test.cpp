// The reduced window with real title-bar clicks on the main window, built in this process as the
// program builds it.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "app/Main.h"
#include "common/Datamodule.h"
#include "toolkit/win32/WinBinding.h"
#include "wingui/app/mainform/InProcessMain.h"
#include "wingui/e2e/CorvaneRun.h"

namespace {

using mainwindowtest::ClickTitleBar;
using mainwindowtest::Pump;

std::wstring Title(HWND h) {
    wchar_t t[128] = {};
    GetWindowTextW(h, t, 128);
    return t;
}

TEST(ReducedWindow, TitleBarClicksReduceAndRestoreTheRealWindow) {
    // Without Stellarium's folder the first show would end the program.
    e2e::StellariumFolder stellarium;
    stellarium.Prepare(e2e::WorkingStateSettings(e2e::kOfflinePorts));
    mainwindowtest::TestPlatform platform;
    mainwindowtest::InProcessMain program(platform);
    TformMain* f = program.Create();
    HWND h = tk::win::WindowHandle(*f);
    ASSERT_NE(h, nullptr);
    Pump(300);

    // The clicks toggle: whatever the settings checked, the feature ends on and Upper Right checked.
    if (!f->mnuEnableMinimizeCvaneWindowOptions.Checked()) f->mnuEnableMinimizeCvaneWindowOptions.Click();
    if (!f->mnuUpperRight.Checked()) f->mnuUpperRight.Click();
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
    EXPECT_TRUE(Globals.uFormIsMinimized);

    ClickTitleBar(h);
    GetWindowRect(h, &r);
    EXPECT_EQ(r.right - r.left, full.right - full.left);
    EXPECT_EQ(r.bottom - r.top, full.bottom - full.top);
    // A click without a drag may count as a move that ends at the strip's place; either place is
    // right, the strip's moved left as far as the full window needs to stay on the screen.
    const bool atOldPlace = r.left == full.left && r.top == full.top;
    const int screen = GetSystemMetrics(SM_CXSCREEN);
    const bool atStripPlace = r.left == std::min<int>(screen - 530, screen - (r.right - r.left)) && r.top == 0;
    EXPECT_TRUE(atOldPlace || atStripPlace) << r.left << "," << r.top;
    EXPECT_EQ(Title(h), L"Corvane (right click here to move, left click to reduce)");
    EXPECT_FALSE(Globals.uFormIsMinimized);
}

}  // namespace
