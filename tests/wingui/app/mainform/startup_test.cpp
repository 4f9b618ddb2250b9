// The start-up steps of a first instance run inside the test process, where the main window's
// menu can be looked at, and the single-instance pieces.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/Main.h"
#include "app/win32/ExceptionTracking.h"
#include "app/win32/Startup.h"
#include "common/Datamodule.h"
#include "toolkit/win32/WinBinding.h"
#include "wingui/app/mainform/InProcessMain.h"
#include "wingui/e2e/CorvaneRun.h"

namespace {

using mainwindowtest::InProcessMain;
using mainwindowtest::TestPlatform;

TEST(Startup, MainWindowGetsItsMenuBarAndTheWorkingState) {
    e2e::StellariumFolder stellarium;
    stellarium.Prepare(e2e::WorkingStateSettings(e2e::kOfflinePorts));
    TestPlatform platform;
    InProcessMain program(platform);
    EXPECT_EQ(tk::Application::Instance().Title(), L"Corvane");
    TformMain* f = program.Create();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f, formMain);
    EXPECT_NE(dmDatamodule, nullptr);
    EXPECT_EQ(tk::Application::Instance().MainForm(), f);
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
    ASSERT_TRUE(GetMenuInfo(bar, &mi));
    LOGBRUSH lb{};
    ASSERT_TRUE(GetObjectW(mi.hbrBack, sizeof(lb), &lb));
    EXPECT_EQ(lb.lbColor, tk::win::ColorToRGB(Globals.uCurrentBackgroundColour));

    EXPECT_TRUE(platform.questions.empty()) << (platform.questions.empty() ? std::wstring() : platform.questions[0]);
    EXPECT_EQ(f->Tag(), 1) << "the first show has finished";
    EXPECT_TRUE(f->Panel1.Visible());
    EXPECT_TRUE(IsWindowVisible(tk::win::WindowHandle(f->esbarGeneralInfo)));

    // Another process would find this window as the running instance's; this one does not.
    EXPECT_EQ(FindRunningInstanceWindow(), nullptr);

    DestroyMainWindow();
    EXPECT_EQ(formMain, nullptr);
    EXPECT_EQ(dmDatamodule, nullptr);
}

volatile int* gNowhere = nullptr;

// Faults in the first look-up of a system folder once the main window exists: the first step of
// the first show.
class FaultingFolderPlatform : public TestPlatform {
public:
    bool GetSpecialFolder(int csidl, std::wstring& path) override {
        if (!faulted && formMain && tk::win::WindowHandle(*formMain)) {
            faulted = true;
            *gNowhere = 1;
        }
        return TestPlatform::GetSpecialFolder(csidl, path);
    }
    bool faulted = false;
};

// The title-bar buttons come with the window, not with the settings: a fault at the start of the
// first show, before anything is read, still leaves a close box (and the minimise box of a
// first start).
TEST(Startup, AFaultEarlyInTheFirstShowLeavesTheCloseBox) {
    e2e::StellariumFolder stellarium;
    stellarium.Prepare(e2e::WorkingStateSettings(e2e::kOfflinePorts));
    StartExceptionTracking();
    FaultingFolderPlatform platform;
    InProcessMain program(platform);
    TformMain* f = program.Create();
    tk::win::ProcessMessages();

    EXPECT_TRUE(platform.faulted);
    ASSERT_EQ(platform.questions.size(), 1u) << "the fault is reported once";
    const std::wstring& question = platform.questions[0];
    EXPECT_NE(question.find(L"Access violation"), std::wstring::npos);
    const std::wstring marker = L"The error log file can be found at ";
    const size_t log = question.find(marker);
    if (log != std::wstring::npos) {
        const size_t start = log + marker.size();
        DeleteFileW(question.substr(start, question.find(L'\n', start) - start).c_str());
    }
    HWND h = tk::win::WindowHandle(*f);
    EXPECT_TRUE(IsWindowVisible(h));
    const LONG style = GetWindowLongW(h, GWL_STYLE);
    EXPECT_TRUE(style & WS_SYSMENU) << "no system menu, so no close box";
    EXPECT_TRUE(style & WS_MINIMIZEBOX);
    EXPECT_FALSE(style & WS_MAXIMIZEBOX);
    StopExceptionTracking();
}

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
