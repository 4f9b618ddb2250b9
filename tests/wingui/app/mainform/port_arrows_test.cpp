// The port spin edits' arrows as the user works them, on the real main window built in this
// process: while something is connected a port change is refused with a message, and one click on
// an arrow (or one press of an arrow key) must be one step answered by one message, however long
// the message stays open.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "dialogs/MessageDialog.h"
#include "toolkit/win32/WinBinding.h"
#include "wingui/Keyboard.h"
#include "wingui/Screen.h"
#include "wingui/app/mainform/MainWindowFixture.h"

namespace {

using mainwindowtest::ArrowsOf;
using mainwindowtest::ClickAt;
using mainwindowtest::Pump;

constexpr wchar_t kRefusal[] = L"Scope Control Error";

// Counts the refusal messages that open (by the creation of their window) and answers each with
// OK once it has been open for a while, as a user reading it would.
struct MessageWatch {
    int opened = 0;
    DWORD openSince = 0;
    bool shotTaken = false;
    const char* shotName = nullptr;
};
MessageWatch* gWatch = nullptr;

LRESULT CALLBACK CountCreations(int code, WPARAM wp, LPARAM lp) {
    if (code == HCBT_CREATEWND && gWatch) {
        const CREATESTRUCTW* cs = reinterpret_cast<CBT_CREATEWNDW*>(lp)->lpcs;
        if (!(cs->style & WS_CHILD) && cs->lpszName && !IS_INTRESOURCE(cs->lpszName) &&
            std::wstring(cs->lpszName) == kRefusal)
            ++gWatch->opened;
    }
    return CallNextHookEx(nullptr, code, wp, lp);
}

void CALLBACK AnswerTick(HWND, UINT, UINT_PTR, DWORD now) {
    HWND h = frmJlMsgHTML ? tk::win::WindowHandle(*frmJlMsgHTML) : nullptr;
    if (!h || !IsWindowVisible(h)) {
        gWatch->openSince = 0;
        return;
    }
    if (gWatch->openSince == 0) {
        gWatch->openSince = now;
        return;
    }
    if (now - gWatch->openSince < 400) return;
    if (!gWatch->shotTaken && gWatch->shotName) {
        wingui::SaveScreenshot(h, gWatch->shotName);
        gWatch->shotTaken = true;
    }
    frmJlMsgHTML->btnOK.Click();
}

class PortArrows : public mainwindowtest::MainWindowFixture {
protected:
    void SetUp() override {
        gWatch = &watch_;
        hook_ = SetWindowsHookExW(WH_CBT, &CountCreations, nullptr, GetCurrentThreadId());
        timer_ = SetTimer(nullptr, 0, 50, &AnswerTick);
    }
    void TearDown() override {
        KillTimer(nullptr, timer_);
        if (hook_) UnhookWindowsHookEx(hook_);
        gWatch = nullptr;
        MainWindowFixture::TearDown();
    }

    MessageWatch watch_;
    HHOOK hook_ = nullptr;
    UINT_PTR timer_ = 0;
};

TEST_F(PortArrows, WhileConnectedOneClickOrArrowKeyIsOneStepAndOneMessage) {
    StartWith(e2e::WorkingStateSettings(e2e::kOfflinePorts));
    ASSERT_NE(hook_, nullptr);
    f_->Bridge.TestSeam().FIsClientConnected = true;
    for (TCommandRow& row : f_->Commands) {
        const std::string name(row.editPort.Name().begin(), row.editPort.Name().end());
        HWND edit = tk::win::WindowHandle(row.editPort);
        HWND arrows = ArrowsOf(edit);
        ASSERT_NE(arrows, nullptr) << name;
        const double before = row.editPort.Value();
        const int listening = row.ServerSocket.Port();

        SetForegroundWindow(main_);
        Pump(100);
        watch_ = MessageWatch{};
        if (&row == &f_->Commands[0]) watch_.shotName = "port_arrow_refused.bmp";
        RECT r;
        GetWindowRect(arrows, &r);
        ClickAt((r.left + r.right) / 2, r.top + (r.bottom - r.top) / 4);
        Pump(2500);
        SetCursorPos(0, 0);
        Pump(500);
        EXPECT_EQ(row.editPort.Value(), before + 1) << name << ": one click on the up arrow";
        EXPECT_EQ(watch_.opened, 1) << name << ": messages opened by one click";
        EXPECT_NE(GetCapture(), arrows) << name << ": the arrows still hold the mouse";
        EXPECT_EQ(row.ServerSocket.Port(), listening) << name << ": a refused change moved the socket";

        watch_ = MessageWatch{};
        SetFocus(edit);
        Pump(50);
        wingui::PressKeys({VK_UP});
        Pump(2500);
        EXPECT_EQ(row.editPort.Value(), before + 2) << name << ": one press of the up key";
        EXPECT_EQ(watch_.opened, 1) << name << ": messages opened by one key press";
    }

    // With nothing connected the click is taken as a change of the port, without a message.
    f_->Bridge.TestSeam().FIsClientConnected = false;
    TCommandRow& row = f_->Commands[0];
    const double before = row.editPort.Value();
    watch_ = MessageWatch{};
    RECT r;
    GetWindowRect(ArrowsOf(tk::win::WindowHandle(row.editPort)), &r);
    ClickAt((r.left + r.right) / 2, r.top + (r.bottom - r.top) / 4);
    Pump(1000);
    EXPECT_EQ(row.editPort.Value(), before + 1);
    EXPECT_EQ(row.ServerSocket.Port(), static_cast<int>(before) + 1);
    EXPECT_EQ(watch_.opened, 0);
}

}  // namespace
