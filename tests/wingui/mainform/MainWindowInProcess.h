#pragma once
// Building the program's main window inside the test process, as the program builds it: a
// platform that gives the program's version and answers questions No, sockets that listen
// without the network (other programs on this machine may hold the default ports), and the
// message pump and mouse clicks the tests drive the real window with.
#include <windows.h>

#include <string>
#include <vector>

#include "toolkit/ServerSocket.h"
#include "toolkit/win32/WinBinding.h"
#include "toolkit/win32/WinPlatform.h"

namespace mainform_test {

// The test program has no version resource of its own; the program file has one. A question
// (of the exception handler, say) is answered No at once, so no box can stop a test.
class TestPlatform : public tk::WinPlatform {
public:
    std::wstring ProductVersion() override { return L"2016.12.26.351"; }
    int MessageDlg(const std::wstring& text, tk::MsgDlgType, unsigned, unsigned) override {
        questions.push_back(text);
        return tk::mrNo;
    }
    std::vector<std::wstring> questions;
};

class QuietSocketEngine : public tk::SocketEngine {
public:
    void Open(tk::ServerSocket&) override {}
    void Close(tk::ServerSocket&) override {}
    int ConnectionCount(const tk::ServerSocket&) const override { return 0; }
    tk::ClientSocket* Connection(const tk::ServerSocket&, int) const override { return nullptr; }
};

// Pumps messages for about ms milliseconds (at least once).
inline void Pump(DWORD ms) {
    const DWORD until = GetTickCount() + ms;
    do {
        tk::win::ProcessMessages();
        Sleep(10);
    } while (GetTickCount() < until);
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

}  // namespace mainform_test
