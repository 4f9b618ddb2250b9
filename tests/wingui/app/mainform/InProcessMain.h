#pragma once
// The program's main window built in the test process as the program builds it, with a platform
// that answers questions and sockets that never touch the network; the message pump and mouse
// clicks that tests drive the real window with.
#include <windows.h>

#include <optional>
#include <string>
#include <vector>

#include "app/Main.h"
#include "app/win32/Startup.h"
#include "support/FakePlatform.h"
#include "support/FakeSocketEngine.h"
#include "support/VersionedWinPlatform.h"
#include "toolkit/ServerSocket.h"
#include "toolkit/win32/WinBinding.h"
#include "toolkit/win32/WinPlatform.h"

namespace mainwindowtest {

// The program file's version; a question of the exception handler is answered No at once, so no
// box can stop the test.
class TestPlatform : public support::VersionedWinPlatform {
public:
    int MessageDlg(const std::wstring& text, tk::MsgDlgType, unsigned, unsigned) override {
        questions.push_back(text);
        return tk::mrNo;
    }
    std::vector<std::wstring> questions;
};

// The Windows layers with `platform` and quiet sockets for its lifetime; Create makes and shows
// the main window, which goes with the layers.
class InProcessMain {
public:
    explicit InProcessMain(TestPlatform& platform) {
        InstallWindowsLayers();
        // Over the Windows layers just installed, which are back once these go.
        installPlatform_.emplace(platform);
        // Listening without the network: other programs on this machine may hold the default ports.
        sockets_.listenersHoldPorts = false;
        installSockets_.emplace(sockets_);
    }
    ~InProcessMain() {
        DestroyMainWindow();
        UninstallWindowsLayers();
    }
    InProcessMain(const InProcessMain&) = delete;
    InProcessMain& operator=(const InProcessMain&) = delete;

    TformMain* Create() { return CreateMainWindow(); }

private:
    support::FakeSocketEngine sockets_;
    std::optional<support::ScopedPlatform> installPlatform_;
    std::optional<support::ScopedSocketEngine> installSockets_;
};

// Pumps messages for about ms milliseconds (at least once).
inline void Pump(DWORD ms) {
    const DWORD until = GetTickCount() + ms;
    do {
        tk::win::ProcessMessages();
        Sleep(10);
    } while (GetTickCount() < until);
}

// A left click at a point of the screen, as the mouse gives it.
inline void ClickAt(int x, int y) {
    SetCursorPos(x, y);
    Pump(50);
    mouse_event(MOUSEEVENTF_LEFTDOWN, 0, 0, 0, 0);
    mouse_event(MOUSEEVENTF_LEFTUP, 0, 0, 0, 0);
}

// A left click on the middle of the window's title bar, as the mouse gives it.
inline void ClickTitleBar(HWND h) {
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

}  // namespace mainwindowtest
