// A processor fault while a message is open, inside a handler as the program runs them: the
// program must come out of it usable, with its windows enabled, no dialog left over and the next
// message shown.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/Datamodule.h"
#include "app/win32/ExceptionTracking.h"
#include "dialogs/uJlMsgHTML.h"
#include "dialogs/win32/DialogsWin.h"
#include "toolkit/win32/WinBinding.h"

namespace {

volatile int* gNowhere = nullptr;

__attribute__((noinline)) void WriteThroughNull() {
    *gNowhere = 1;
}

int gPaintFaults = 0;

// Faults in the first painting of the message text.
void FaultOnceInMessagePainting(const tk::Control& c) {
    if (c.Name() == L"msg" && gPaintFaults++ == 0) WriteThroughNull();
}

// A window of code the binding does not own: it faults on WM_APP.
LRESULT CALLBACK FaultingWndProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_APP) WriteThroughNull();
    return DefWindowProcW(h, msg, wp, lp);
}

HWND MakeFaultingWindow() {
    WNDCLASSW wc{};
    wc.lpfnWndProc = &FaultingWndProc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = L"CorvaneFaultingWindow";
    RegisterClassW(&wc);
    return CreateWindowW(L"CorvaneFaultingWindow", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, wc.hInstance, nullptr);
}

HWND ButtonOf(tk::GradientButton TfrmJlMsgHTML::*button) {
    return frmJlMsgHTML ? tk::win::WindowHandle(frmJlMsgHTML->*button) : nullptr;
}

std::function<void()> gWhenShown;

void CALLBACK WhenShownProc(HWND, UINT, UINT_PTR id, DWORD) {
    if (!frmJlMsgHTML || !IsWindowVisible(tk::win::WindowHandle(*frmJlMsgHTML))) return;
    KillTimer(nullptr, id);
    auto act = std::move(gWhenShown);
    gWhenShown = nullptr;
    if (act) act();
}

// Runs act from the message loop of the dialog once the dialog's window shows.
void WhenShown(std::function<void()> act) {
    gWhenShown = std::move(act);
    SetTimer(nullptr, 0, 50, &WhenShownProc);
}

int Question(const std::wstring& caption) {
    return JlMsgHTML(L"<font color=black>Go on?</font>", caption, 400, dlBUTTON_YES | dlBUTTON_NO | dlNO_BEEP,
                     dlBUTTON_NO, clWhite, clWhite, clWhite, clBlack);
}

class MsgDlgFault : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        tk::win::InitBinding();
        InstallDialogsWindowLayer();
        StartExceptionTracking();
    }
    static void TearDownTestSuite() { StopExceptionTracking(); }

    void SetUp() override {
        uMsgDlgTimeout = 100000;  // no time-out: the test answers
        main.SetBounds(100, 100, 300, 200);
        tk::win::CreateFormWindows(main);
        main.Show();
        tk::Application::Instance().onException = [this](tk::Control*, const std::exception& e) {
            caught.push_back(ExceptionClassName(e));
        };
    }
    void TearDown() override {
        tk::win::SetPaintProbeForTests(nullptr);
        tk::Application::Instance().onException = nullptr;
        uMsgDlgTimeout = savedTimeout;
        tk::win::DestroyFormWindows(main);
    }

    // What a later message does: it shows, and the button pressed is its answer.
    void ExpectSoundState(const char* after) {
        HWND h = tk::win::WindowHandle(main);
        EXPECT_TRUE(IsWindowEnabled(h)) << "the main window stays disabled " << after;
        EXPECT_EQ(frmJlMsgHTML, nullptr) << "a dialog outlives its call " << after;
        bool shown = false;
        WhenShown([&] {
            shown = true;
            PostMessageW(ButtonOf(&TfrmJlMsgHTML::btnYes), BM_CLICK, 0, 0);
        });
        EXPECT_EQ(Question(L"Next"), dlBUTTON_YES) << after;
        EXPECT_TRUE(shown) << "the next message does not show " << after;
        EXPECT_TRUE(IsWindowEnabled(h));
    }

    tk::Form main{L"faultMain"};
    std::vector<std::wstring> caught;
    int savedTimeout = uMsgDlgTimeout;
};

// Painting runs under the guard of its own message: the fault is reported there and the open
// message goes on to its answer.
TEST_F(MsgDlgFault, AFaultInPaintingAnOpenMessageIsReportedAndTheMessageStillAnswers) {
    gPaintFaults = 0;
    tk::win::SetPaintProbeForTests(&FaultOnceInMessagePainting);
    int answer = -1;
    bool openAfterFault = false;
    tk::Application::Instance().RunHandler(nullptr, [&] {
        WhenShown([&] {
            RedrawWindow(tk::win::WindowHandle(*frmJlMsgHTML), nullptr, nullptr,
                         RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
            openAfterFault = frmJlMsgHTML && IsWindowVisible(tk::win::WindowHandle(*frmJlMsgHTML));
            PostMessageW(ButtonOf(&TfrmJlMsgHTML::btnYes), BM_CLICK, 0, 0);
        });
        answer = Question(L"Painting fails");
    });

    EXPECT_GE(gPaintFaults, 1) << "the message text was never painted";
    EXPECT_EQ(caught, std::vector<std::wstring>{L"EAccessViolation"});
    EXPECT_TRUE(openAfterFault);
    EXPECT_EQ(answer, dlBUTTON_YES);
    ExpectSoundState("after a fault in painting");
}

// Faults that the recovery takes back past the message's call: before its loop (measuring the
// text) and inside its loop, in a window the binding does not guard.
TEST_F(MsgDlgFault, AFaultThatEndsTheHandlerOfAnOpenMessageLeavesNothingBehind) {
    HWND faulting = MakeFaultingWindow();
    ASSERT_NE(faulting, nullptr);
    const THtmlHeightMeasurer measurer = SetMsgHtmlMeasurer(nullptr);
    SetMsgHtmlMeasurer(measurer);
    struct Case {
        const char* name;
        std::function<void()> arrange;
    } cases[] = {
        {"in measuring the message",
         [] {
             SetMsgHtmlMeasurer([](const tk::HtmlView&, int) -> int {
                 WriteThroughNull();
                 return 0;
             });
         }},
        {"in a window procedure during the message's loop",
         [faulting] { WhenShown([faulting] { PostMessageW(faulting, WM_APP, 0, 0); }); }},
    };
    for (const Case& c : cases) {
        caught.clear();
        bool returned = false;
        tk::Application::Instance().RunHandler(nullptr, [&] {
            c.arrange();
            Question(L"Faulting");
            returned = true;
        });
        SetMsgHtmlMeasurer(measurer);
        EXPECT_FALSE(returned) << c.name;
        EXPECT_EQ(caught, std::vector<std::wstring>{L"EAccessViolation"}) << c.name;
        ExpectSoundState(c.name);
    }
    DestroyWindow(faulting);
}

}  // namespace
