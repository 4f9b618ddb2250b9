// The real program started as the user starts it: its main window, its menu bar, and the
// single-instance guard. Needs an X display; the program is killed at the end of each test (it
// has no way to close without a question).
#include <winsock2.h>
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "wingui/e2e/CorvaneRun.h"

namespace {

using e2e::StellariumFolder;

// One run of Corvane.exe, started as the user starts it.
class Program : public e2e::CorvaneProcess {
public:
    bool Start() { return CorvaneProcess::Start({}); }
    // The program's visible main window, once it has one.
    HWND WaitForMainWindow(DWORD timeoutMs) {
        HWND main = e2e::WaitForMainWindow(*this, timeoutMs);
        if (main) Sleep(500);  // let the first paint finish
        return main;
    }
};

// Stellarium's folder with settings that start the program in its working state, on ports
// claimed for the test: the program opens them at start-up and asks a question when one is taken.
class WorkingState {
public:
    WorkingState() {
        if (ports_.ClaimAny()) stellarium_.Prepare(e2e::WorkingStateSettings(ports_.Ports()));
    }
    bool Ready() const { return ports_.Ports().slew != 0; }

private:
    e2e::ClaimedPorts ports_;
    StellariumFolder stellarium_;
};

COLORREF ScreenPixel(int x, int y) {
    HDC screen = GetDC(nullptr);
    COLORREF c = GetPixel(screen, x, y);
    ReleaseDC(nullptr, screen);
    return c;
}

bool IsReddish(COLORREF c) {
    return GetRValue(c) > 180 && GetGValue(c) < 80 && GetBValue(c) < 80;
}

// The menu bar's band on the screen: between the window's top and its client area's top.
RECT MenuBarBand(HWND h) {
    RECT w, c;
    GetWindowRect(h, &w);
    GetClientRect(h, &c);
    POINT origin{0, 0};
    ClientToScreen(h, &origin);
    const int height = GetSystemMetrics(SM_CYMENU);
    return RECT{origin.x, origin.y - height, origin.x + c.right, origin.y - 1};
}

TEST(CorvaneExe, MainWindowHasItsTitleSizeAndMenuBarColours) {
    WorkingState stellarium;
    ASSERT_TRUE(stellarium.Ready()) << "no three free ports for the program";
    Program program;
    ASSERT_TRUE(program.Start());
    HWND main = program.WaitForMainWindow(30000);
    ASSERT_NE(main, nullptr) << "no main window captioned Corvane";

    RECT r;
    GetWindowRect(main, &r);
    // The width follows the key groups of the management mode (TheMainGroupBoxesLieInsideTheClientArea).
    EXPECT_EQ(r.bottom - r.top, 670);
    EXPECT_NE(GetMenu(main), nullptr);

    // The bar items are painted in the scheme: red captions on black after a first start. (The
    // menu's items cannot be counted from another process under Wine; the in-process test does.)
    const RECT band = MenuBarBand(main);
    const int y = (band.top + band.bottom) / 2;
    bool redText = false;
    for (int yy = band.top; yy < band.bottom && !redText; ++yy)
        for (int x = band.left; x < band.left + 40 && !redText; ++x) redText = IsReddish(ScreenPixel(x, yy));
    EXPECT_TRUE(redText) << "the first bar item shows its caption in the font colour";
    // Right of the last (blank) item, up to the window's edge, the bar shows the background.
    EXPECT_EQ(ScreenPixel(band.right - 4, y) & 0xFFFFFF, RGB(0, 0, 0));
}

BOOL CALLBACK CollectChild(HWND h, LPARAM lp) {
    reinterpret_cast<std::vector<HWND>*>(lp)->push_back(h);
    return TRUE;
}

std::wstring ClassName(HWND h) {
    wchar_t name[64] = {};
    GetClassNameW(h, name, 64);
    return name;
}

// A child's rectangle in the client coordinates of another window.
RECT RectIn(HWND child, HWND window) {
    RECT r;
    GetWindowRect(child, &r);
    MapWindowPoints(nullptr, window, reinterpret_cast<POINT*>(&r), 2);
    return r;
}

TEST(CorvaneExe, TheMainGroupBoxesLieInsideTheClientArea) {
    WorkingState stellarium;
    ASSERT_TRUE(stellarium.Ready()) << "no three free ports for the program";
    Program program;
    ASSERT_TRUE(program.Start());
    HWND main = program.WaitForMainWindow(30000);
    ASSERT_NE(main, nullptr);

    std::vector<HWND> all;
    EnumChildWindows(main, CollectChild, reinterpret_cast<LPARAM>(&all));
    // The working view's own groups: visible group boxes placed directly on a panel.
    std::vector<HWND> groups;
    for (HWND h : all)
        if (IsWindowVisible(h) && ClassName(h) == L"CorvaneGroupBox" && ClassName(GetParent(h)) == L"CorvanePanel")
            groups.push_back(h);
    ASSERT_EQ(groups.size(), 3u) << "grpAscom, grpStartStellarium and grpStellariumConfig";

    RECT client;
    GetClientRect(main, &client);
    for (HWND g : groups) {
        const RECT r = RectIn(g, main);
        EXPECT_GE(r.left, 0);
        EXPECT_LE(r.right, client.right) << "a group box is cut off at the right: it ends at " << r.right
                                         << ", the client area at " << client.right;
        // Every control inside a group lies inside it.
        for (HWND h : all) {
            if (!IsWindowVisible(h) || !IsChild(g, h)) continue;
            const RECT c = RectIn(h, main);
            EXPECT_LE(c.right, r.right) << "a control of a group reaches beyond the group";
        }
    }
}

// A first start (no settings) has the reduced-window feature off: the title bar shows the system
// menu with its close box and the minimise box, and the close box ends the program. (Its ports stay
// closed until the conditions are acknowledged.)
TEST(CorvaneExe, FirstStartHasACloseBoxThatClosesTheWindow) {
    StellariumFolder stellarium;
    stellarium.Prepare(nullptr);
    Program program;
    ASSERT_TRUE(program.Start());
    HWND main = program.WaitForMainWindow(30000);
    ASSERT_NE(main, nullptr);

    const LONG style = GetWindowLongW(main, GWL_STYLE);
    EXPECT_TRUE(style & WS_SYSMENU) << "no system menu, so no close box";
    EXPECT_TRUE(style & WS_MINIMIZEBOX);
    EXPECT_FALSE(style & WS_MAXIMIZEBOX);

    // What a click on the close box sends; the confirmation answers Yes by itself after its time-out.
    PostMessageW(main, WM_SYSCOMMAND, SC_CLOSE, 0);
    EXPECT_NE(program.WaitForExit(20000), -1) << "the close box did not end the program";
    EXPECT_NE(e2e::ReadWholeFile(StellariumFolder::SettingsFile()).find("DontShowThisMessageAgain_Checked=0"),
              std::string::npos)
        << "the confirmed close saves the settings";
}

// Without Stellarium's user-data folder the program says so once and ends, creating nothing. The
// message waits for the user however long the message time-out is (3 s before the settings are read).
TEST(CorvaneExe, WithoutStellariumsFolderItEndsAfterOneMessageAndCreatesNothing) {
    const std::wstring folder = StellariumFolder::Path();
    if (GetFileAttributesW(folder.c_str()) != INVALID_FILE_ATTRIBUTES)
        GTEST_SKIP() << "this Wine prefix has a Stellarium folder of its own";
    Program program;
    ASSERT_TRUE(program.Start());
    HWND message = nullptr;
    for (int i = 0; i < 300 && !message; ++i, Sleep(100)) message = FindWindowW(nullptr, L"Config.ini path error");
    ASSERT_NE(message, nullptr) << "no path error shown";
    Sleep(4500);
    EXPECT_TRUE(IsWindowVisible(message)) << "the message closed by itself before it could be read";
    EXPECT_TRUE(program.Running()) << "the program ended before the message was answered";
    PostMessageW(message, WM_CLOSE, 0, 0);
    EXPECT_NE(program.WaitForExit(20000), -1) << "the program did not end";
    EXPECT_EQ(FindWindowW(nullptr, L"Config.ini path error"), nullptr);
    EXPECT_EQ(GetFileAttributesW(folder.c_str()), INVALID_FILE_ATTRIBUTES) << "the folder was created";
}

TEST(CorvaneExe, SecondStartEndsAtOnceAndRestoresTheFirst) {
    WorkingState stellarium;
    ASSERT_TRUE(stellarium.Ready()) << "no three free ports for the program";
    Program first;
    ASSERT_TRUE(first.Start());
    HWND main = first.WaitForMainWindow(30000);
    ASSERT_NE(main, nullptr);
    ShowWindow(main, SW_MINIMIZE);
    for (int i = 0; i < 50 && !IsIconic(main); ++i) Sleep(100);
    ASSERT_TRUE(IsIconic(main));

    Program second;
    ASSERT_TRUE(second.Start());
    EXPECT_EQ(second.WaitForExit(20000), 0) << "the second instance ends with exit code 0";

    EXPECT_TRUE(IsWindow(main)) << "the first instance is still there";
    for (int i = 0; i < 50 && IsIconic(main); ++i) Sleep(100);
    EXPECT_FALSE(IsIconic(main)) << "the first instance's window was restored";
    EXPECT_EQ(first.WaitForExit(0), -1) << "the first instance still runs";
}

}  // namespace
