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

std::wstring ProgramPath() {
    const char* dir = std::getenv("CORVANE_BUILD_DIR");
    std::string path = std::string("Z:") + (dir ? dir : ".") + "/Corvane.exe";
    for (char& c : path)
        if (c == '/') c = '\\';
    return std::wstring(path.begin(), path.end());
}

struct FindArgs {
    DWORD pid;
    HWND found;
};

BOOL CALLBACK FindProgramWindow(HWND h, LPARAM lp) {
    auto* args = reinterpret_cast<FindArgs*>(lp);
    DWORD pid = 0;
    GetWindowThreadProcessId(h, &pid);
    wchar_t title[64] = {};
    GetWindowTextW(h, title, 64);
    if (pid == args->pid && IsWindowVisible(h) && std::wstring(title) == L"Corvane") {
        args->found = h;
        return FALSE;
    }
    return TRUE;
}

// One run of Corvane.exe.
class Program {
public:
    ~Program() { Kill(); }
    bool Start() {
        STARTUPINFOW si{};
        si.cb = sizeof(si);
        std::wstring cmd = L"\"" + ProgramPath() + L"\"";
        return CreateProcessW(nullptr, cmd.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi_) != 0;
    }
    // The program's visible main window, once it has one.
    HWND WaitForMainWindow(DWORD timeoutMs) {
        const DWORD until = GetTickCount() + timeoutMs;
        while (GetTickCount() < until) {
            FindArgs args{pi_.dwProcessId, nullptr};
            EnumWindows(FindProgramWindow, reinterpret_cast<LPARAM>(&args));
            if (args.found) {
                Sleep(500);  // let the first paint finish
                return args.found;
            }
            if (WaitForSingleObject(pi_.hProcess, 100) == WAIT_OBJECT_0) return nullptr;
        }
        return nullptr;
    }
    // The exit code, or -1 when it is still running after the time-out.
    long WaitForExit(DWORD timeoutMs) {
        if (WaitForSingleObject(pi_.hProcess, timeoutMs) != WAIT_OBJECT_0) return -1;
        DWORD code = 0;
        GetExitCodeProcess(pi_.hProcess, &code);
        return static_cast<long>(code);
    }
    void Kill() {
        if (!pi_.hProcess) return;
        if (WaitForSingleObject(pi_.hProcess, 0) != WAIT_OBJECT_0) {
            TerminateProcess(pi_.hProcess, 1);
            WaitForSingleObject(pi_.hProcess, 5000);
        }
        CloseHandle(pi_.hThread);
        CloseHandle(pi_.hProcess);
        pi_ = {};
    }

private:
    PROCESS_INFORMATION pi_{};
};

// Whether another program on this machine listens on a port the program opens at start-up.
bool PortTaken(unsigned short port) {
    SOCKET s = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    if (s == INVALID_SOCKET) return false;
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(port);
    a.sin_addr.s_addr = htonl(INADDR_ANY);
    const bool taken = bind(s, reinterpret_cast<sockaddr*>(&a), sizeof(a)) != 0;
    closesocket(s);
    return taken;
}

// The program opens the form's ports at start-up and asks a question when one is taken.
bool DefaultPortsFree() {
    WSADATA wsa;
    WSAStartup(MAKEWORD(2, 2), &wsa);
    const bool free = !PortTaken(10000) && !PortTaken(10002) && !PortTaken(10003);
    WSACleanup();
    return free;
}

#define SKIP_UNLESS_DEFAULT_PORTS_FREE() \
    if (!DefaultPortsFree()) GTEST_SKIP() << "another program listens on port 10000, 10002 or 10003"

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
    SKIP_UNLESS_DEFAULT_PORTS_FREE();
    StellariumFolder stellarium;
    stellarium.Prepare();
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
    SKIP_UNLESS_DEFAULT_PORTS_FREE();
    StellariumFolder stellarium;
    stellarium.Prepare();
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
// menu with its close box and the minimise box, and the close box ends the program.
TEST(CorvaneExe, FirstStartHasACloseBoxThatClosesTheWindow) {
    SKIP_UNLESS_DEFAULT_PORTS_FREE();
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

// Without Stellarium's user-data folder the program says so once and ends, creating nothing.
TEST(CorvaneExe, WithoutStellariumsFolderItEndsAfterOneMessageAndCreatesNothing) {
    const std::wstring folder = StellariumFolder::Path();
    if (GetFileAttributesW(folder.c_str()) != INVALID_FILE_ATTRIBUTES)
        GTEST_SKIP() << "this Wine prefix has a Stellarium folder of its own";
    Program program;
    ASSERT_TRUE(program.Start());
    HWND message = nullptr;
    for (int i = 0; i < 300 && !message; ++i, Sleep(100)) message = FindWindowW(nullptr, L"Config.ini path error");
    ASSERT_NE(message, nullptr) << "no path error shown";
    Sleep(300);
    PostMessageW(message, WM_CLOSE, 0, 0);
    EXPECT_NE(program.WaitForExit(20000), -1) << "the program did not end";
    EXPECT_EQ(FindWindowW(nullptr, L"Config.ini path error"), nullptr);
    EXPECT_EQ(GetFileAttributesW(folder.c_str()), INVALID_FILE_ATTRIBUTES) << "the folder was created";
}

TEST(CorvaneExe, SecondStartEndsAtOnceAndRestoresTheFirst) {
    SKIP_UNLESS_DEFAULT_PORTS_FREE();
    StellariumFolder stellarium;
    stellarium.Prepare();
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
