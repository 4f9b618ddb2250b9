// Messages opened over the real main window, built in this process as the program builds it:
// their text readable in the user's colours, and the whole message on the screen.
#include <windows.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/Main.h"
#include "common/Datamodule.h"
#include "dialogs/MessageDialog.h"
#include "toolkit/win32/WinBinding.h"
#include "wingui/Screen.h"
#include "wingui/app/mainform/InProcessMain.h"
#include "wingui/dialogs/WhileOpen.h"
#include "wingui/e2e/CorvaneRun.h"

namespace {

using dialogs_test::WhileOpen;
using mainwindowtest::ClickTitleBar;
using mainwindowtest::Pump;

class MessagesOverTheMainWindow : public ::testing::Test {
protected:
    void SetUp() override {
        stellarium_.Prepare(e2e::WorkingStateSettings(e2e::kOfflinePorts));
        program_ = std::make_unique<mainwindowtest::InProcessMain>(platform_);
        f_ = program_->Create();
        ASSERT_NE(f_, nullptr);
        main_ = tk::win::WindowHandle(*f_);
        Pump(300);
        savedTimeout_ = Globals.uMsgDlgTimeout;
        Globals.uMsgDlgTimeout = 100000;  // no time-out: the test closes each message
    }
    void TearDown() override {
        Globals.uMsgDlgTimeout = savedTimeout_;
        program_.reset();
        stellarium_.Remove();
    }

    e2e::StellariumFolder stellarium_;
    mainwindowtest::TestPlatform platform_;
    std::unique_ptr<mainwindowtest::InProcessMain> program_;
    TformMain* f_ = nullptr;
    HWND main_ = nullptr;
    int savedTimeout_ = 0;
};

// Pixels of the window's client area that are clearly blue.
int BluePixels(HWND h) {
    RECT r;
    GetClientRect(h, &r);
    HDC dc = GetDC(h);
    int blue = 0;
    for (int y = 0; y < r.bottom; ++y)
        for (int x = 0; x < r.right; ++x) {
            const COLORREF c = GetPixel(dc, x, y);
            if (GetBValue(c) > 150 && GetRValue(c) < 100 && GetGValue(c) < 100) ++blue;
        }
    ReleaseDC(h, dc);
    return blue;
}

// A custom scheme of blue text on white: a message shows its text in blue.
TEST_F(MessagesOverTheMainWindow, TextOfACustomSchemeShowsOnTheMessagesBackground) {
    Globals.uCustomPanelColour = clWhite;
    Globals.uCustomBackgroundColour = clWhite;
    Globals.uCustomFontColour = clBlue;
    f_->mnuUseCustomColoursClick();
    int blue = -1;
    WhileOpen(400, [&] {
        HWND dialog = tk::win::WindowHandle(*frmJlMsgHTML);
        blue = BluePixels(tk::win::WindowHandle(frmJlMsgHTML->msg));
        wingui::SaveScreenshot(dialog, "message_custom_scheme.bmp");
        PostMessageW(dialog, WM_CLOSE, 0, 0);
    });
    MsgInformation(L"You must disconnect both mount and Stellarium before changing ports.", L"Scope Control Error",
                   400);
    EXPECT_GT(blue, 50) << "the message's text is not drawn in the font colour";
}

// Opened from the reduced strip in the upper right corner, a wide message lies wholly inside the
// work area of the strip's monitor, its close box and OK button within reach.
TEST_F(MessagesOverTheMainWindow, AWideMessageFromTheStripLiesWhollyOnTheScreen) {
    if (!f_->mnuEnableMinimizeCvaneWindowOptions.Checked()) f_->mnuEnableMinimizeCvaneWindowOptions.Click();
    if (!f_->mnuUpperRight.Checked()) f_->mnuUpperRight.Click();
    ClickTitleBar(main_);
    RECT strip;
    GetWindowRect(main_, &strip);
    ASSERT_EQ(strip.bottom - strip.top, 40) << "not reduced";

    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    GetMonitorInfoW(MonitorFromWindow(main_, MONITOR_DEFAULTTONEAREST), &monitor);
    RECT shown{};
    WhileOpen(400, [&] {
        HWND dialog = tk::win::WindowHandle(*frmJlMsgHTML);
        GetWindowRect(dialog, &shown);
        wingui::SaveScreenshot(GetDesktopWindow(), "message_from_strip.bmp");
        PostMessageW(dialog, WM_CLOSE, 0, 0);
    });
    MsgInformation(L"Stellarium did not have telescope control enabled. Corvane has changed the setting but will "
                   L"you need to restart Stellarium if it is running.",
                   L"Restart Stellarium required", 600);
    const RECT& work = monitor.rcWork;
    EXPECT_EQ(shown.right - shown.left, 600);
    EXPECT_GE(shown.left, work.left);
    EXPECT_GE(shown.top, work.top);
    EXPECT_LE(shown.right, work.right) << "the message runs past the screen's right edge";
    EXPECT_LE(shown.bottom, work.bottom);
}

}  // namespace
