// The start-up steps of a first instance run inside the test process, where the main window's
// menu can be looked at, and the single-instance pieces.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/Datamodule.h"
#include "app/Main.h"
#include "app/win32/Startup.h"
#include "toolkit/win32/WinBinding.h"
#include "toolkit/win32/WinPlatform.h"
#include "toolkit/ServerSocket.h"
#include "wingui/e2e/CorvaneRun.h"
#include "wingui/mainform/MainWindowInProcess.h"

namespace {

// A TestPlatform and a QuietSocketEngine are installed before CreateMainWindow, so no question box
// can stop the test and no port is opened; the previous platform and engine are put back at the
// end.
TEST(Startup, MainWindowGetsItsMenuBarAndTheWorkingState) {
    e2e::StellariumFolder stellarium;
    stellarium.Prepare();
    InstallWindowsLayers();
    EXPECT_EQ(tk::Application::Instance().Title(), L"Corvane");
    mainform_test::TestPlatform platform;
    tk::Platform* windowsPlatform = tk::SetPlatform(&platform);
    mainform_test::QuietSocketEngine sockets;
    tk::SocketEngine* windowsSockets = tk::SetSocketEngine(&sockets);
    TformMain* f = CreateMainWindow();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f, formMain);
    EXPECT_NE(dmDatamodule, nullptr);
    EXPECT_EQ(tk::Application::Instance().MainForm(), f);
    // One pass of the message loop lets the messages queued by creating and showing the window be
    // handled before it is inspected.
    tk::win::ProcessMessages();

    HWND h = tk::win::WindowHandle(*f);
    ASSERT_NE(h, nullptr);
    EXPECT_TRUE(IsWindowVisible(h));
    wchar_t title[64] = {};
    GetWindowTextW(h, title, 64);
    EXPECT_STREQ(title, L"Corvane");
    RECT r;
    GetWindowRect(h, &r);
    // The width follows the key groups of the management mode (TheMainGroupBoxesLieInsideTheClientArea).
    EXPECT_EQ(r.bottom - r.top, 670);

    HMENU bar = GetMenu(h);
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(GetMenuItemCount(bar), 7) << "six bar items and the blank filler";
    MENUINFO mi{};
    mi.cbSize = sizeof(mi);
    mi.fMask = MIM_BACKGROUND;
    // Only the background brush is asked for; its colour must equal the scheme's current
    // background turned into an RGB value.
    ASSERT_TRUE(GetMenuInfo(bar, &mi));
    LOGBRUSH lb{};
    ASSERT_TRUE(GetObjectW(mi.hbrBack, sizeof(lb), &lb));
    EXPECT_EQ(lb.lbColor, tk::win::ColorToRGB(uCurrentBackgroundColour));

    // The failure text names the first question asked, or is empty when there was none.
    EXPECT_TRUE(platform.questions.empty()) << (platform.questions.empty() ? std::wstring() : platform.questions[0]);
    EXPECT_EQ(f->Tag(), 1) << "the first show has finished";
    EXPECT_TRUE(f->Panel1.Visible());
    EXPECT_TRUE(IsWindowVisible(tk::win::WindowHandle(f->esbarGeneralInfo)));

    // Another process would find this window as the running instance's; this one does not.
    EXPECT_EQ(FindRunningInstanceWindow(), nullptr);

    // Tearing down resets formMain and dmDatamodule to null, and happens while the test platform
    // and engine are still installed.
    DestroyMainWindow();
    EXPECT_EQ(formMain, nullptr);
    EXPECT_EQ(dmDatamodule, nullptr);
    UninstallWindowsLayers();
    tk::SetSocketEngine(windowsSockets);
    tk::SetPlatform(windowsPlatform);
}

// The second call of the same name, made while the first handle is open, reports that it is not
// first; b may be null, hence the check. Once every handle is closed, a third call is first again.
TEST(Startup, OnlyTheFirstMutexOfANameIsTheFirstInstance) {
    bool first = false;
    HANDLE a = CreateSingleInstanceMutex(L"CorvaneStartupTest", first);
    ASSERT_NE(a, nullptr);
    EXPECT_TRUE(first);
    HANDLE b = CreateSingleInstanceMutex(L"CorvaneStartupTest", first);
    EXPECT_FALSE(first);
    if (b) CloseHandle(b);
    CloseHandle(a);
    HANDLE c = CreateSingleInstanceMutex(L"CorvaneStartupTest", first);
    EXPECT_TRUE(first) << "free again once every handle is closed";
    CloseHandle(c);
}

}  // namespace
