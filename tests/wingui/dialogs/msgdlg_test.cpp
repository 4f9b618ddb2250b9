/*
 * Drives the HTML message dialog and the about box through their real windows. Each test hands
 * WhileOpen a callback that acts on the open dialog, reaching its controls through the global form
 * pointer frmJlMsgHTML or frmAbout. It then makes the blocking call and asserts on the answer and
 * on what the callback recorded. The fixture saves Globals.uMsgDlgTimeout and restores it after
 * each test, so a test may set any timeout. TearDown also requires that no message form is left
 * open.
 */
#include <windows.h>

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <string>

#include "common/Datamodule.h"
#include "dialogs/AboutDlg.h"
#include "dialogs/MessageDialog.h"
#include "dialogs/win32/DialogsWin.h"
#include "support/FakePlatform.h"
#include "support/VersionedWinPlatform.h"
#include "toolkit/win32/WinBinding.h"
#include "toolkit/win32/WinPlatform.h"
#include "wingui/Keyboard.h"
#include "wingui/Screen.h"
#include "wingui/dialogs/WhileOpen.h"

namespace {

using dialogs_test::WhileOpen;
using wingui::Above;
using wingui::SaveScreenshot;

// The dialog's window and its button windows while a message is open.
HWND Dialog() {
    // Null while no message form exists, so helpers such as CloseOpenMessage post only while a
    // message is open.
    return frmJlMsgHTML ? tk::win::WindowHandle(*frmJlMsgHTML) : nullptr;
}

class MsgDlgWindow : public ::testing::Test {
protected:
    // Runs once before the suite's first test, so the binding and the dialogs' window layer are in
    // place before any dialog is built.
    static void SetUpTestSuite() {
        tk::win::InitBinding();
        InstallDialogsWindowLayer();
    }
    // Initialised when the fixture is built, before the test body changes the global, so it holds
    // the value from outside the test.
    int savedTimeout = Globals.uMsgDlgTimeout;
    void TearDown() override {
        Globals.uMsgDlgTimeout = savedTimeout;
        // A form pointer left set here means the test ended with its dialog still open.
        EXPECT_EQ(frmJlMsgHTML, nullptr);
    }
};

const std::wstring kQuestion =
    L"<font color=white>Stop the mount and close <b>Corvane</b>?<br><br>The telescope is "
    L"<font color=#FF8000>not parked</font>.</font>";

TEST_F(MsgDlgWindow, ClosesItselfAfterThreeSecondsWithItsDefault) {
    // JlMsgHTML replaces a zero timeout with 3000 ms and closes with the default button. The 2900
    // ms floor leaves room for tick-count granularity.
    Globals.uMsgDlgTimeout = 0;  // settings not read yet
    const ULONGLONG start = GetTickCount64();
    const int answer =
        JlMsgHTML(kQuestion, L"Timed", 400, dlBUTTON_YES | dlBUTTON_NO | dlNO_BEEP, dlBUTTON_YES, 0, 0, 0, clWhite);
    const ULONGLONG elapsed = GetTickCount64() - start;
    EXPECT_EQ(answer, dlBUTTON_YES);
    EXPECT_EQ(Globals.uMsgDlgTimeout, 3000);
    EXPECT_GE(elapsed, 2900u);
}

TEST_F(MsgDlgWindow, CloseBoxAnswersZero) {
    Globals.uMsgDlgTimeout = 100000;  // no time-out: only the close can end it
    // Posted, not sent, so the close is handled in the dialog's own message loop. With no time-out
    // and no button pressed, the close box's answer of 0 is the only possible result.
    WhileOpen(300, [] { PostMessageW(Dialog(), WM_CLOSE, 0, 0); });
    EXPECT_EQ(JlMsgHTML(kQuestion, L"Close box", 400, dlBUTTON_YES | dlBUTTON_NO | dlNO_BEEP, dlBUTTON_YES, 0, 0, 0,
                        clWhite),
              0);
}

TEST_F(MsgDlgWindow, WindowHasTheComputedGeometry) {
    Globals.uMsgDlgTimeout = 100000;
    RECT window{}, yes{}, no{};
    int msgHeight = 0, measured = 0;
    bool inFront = false;
    HWND focus = nullptr, noButton = nullptr;
    std::wstring title(64, L'\0');
    WhileOpen(400, [&] {
        HWND dlg = Dialog();
        inFront = GetForegroundWindow() == dlg;
        focus = GetFocus();
        noButton = tk::win::WindowHandle(frmJlMsgHTML->btnNo);
        GetWindowRect(dlg, &window);
        // GetWindowTextW returns the count of characters copied. Resizing to it drops the zero
        // padding, so the title compares equal to the caption.
        title.resize(static_cast<size_t>(GetWindowTextW(dlg, title.data(), static_cast<int>(title.size()))));
        GetWindowRect(tk::win::WindowHandle(frmJlMsgHTML->btnYes), &yes);
        GetWindowRect(tk::win::WindowHandle(frmJlMsgHTML->btnNo), &no);
        // A RECT is two POINTs, so this maps both corners from screen to dialog client
        // coordinates.
        MapWindowPoints(nullptr, dlg, reinterpret_cast<POINT*>(&yes), 2);
        MapWindowPoints(nullptr, dlg, reinterpret_cast<POINT*>(&no), 2);
        msgHeight = frmJlMsgHTML->msg.Height();
        measured = tk::win::HtmlViewDocumentHeight(frmJlMsgHTML->msg, 455);
        SaveScreenshot(dlg, "msgdlg_question.bmp");
        // BM_CLICK is sent, so the click is done before the callback returns.
        SendMessageW(tk::win::WindowHandle(frmJlMsgHTML->btnNo), BM_CLICK, 0, 0);
    });
    const int answer = JlMsgHTML(kQuestion, L"Exit Corvane", 500, dlBUTTON_YES | dlBUTTON_NO | dlNO_BEEP,
                                 dlBUTTON_YES, 0x202020, 0x202020, 0x606060, clWhite);
    EXPECT_EQ(answer, dlBUTTON_NO);
    EXPECT_EQ(title, L"Exit Corvane");
    EXPECT_TRUE(inFront);
    EXPECT_EQ(focus, noButton) << "a question opens with No focused";
    EXPECT_EQ(window.right - window.left, 500);
    EXPECT_GT(measured, 0);
    // The message control is 15 px taller than its document.
    EXPECT_EQ(msgHeight, measured + 15);
    // The window height is 20 + document + 15 + 75. For example, a 60 px document gives a 75 px
    // message control and a 170 px window.
    EXPECT_EQ(window.bottom - window.top, 20 + measured + 15 + 75);
    // Button windows in the dialog's client area: Yes flush with the text's right edge, No left of it.
    EXPECT_EQ(yes.right - yes.left, 75);
    EXPECT_EQ(yes.bottom - yes.top, 25);
    // With Yes 75 px wide, No starting 85 px left of Yes leaves a 10 px gap between the two
    // buttons.
    EXPECT_EQ(no.left, yes.left - 85);
    EXPECT_EQ(yes.top, no.top);
}

TEST_F(MsgDlgWindow, EnterPressesTheFocusedButtonEscOnlyAShownCancel) {
    Globals.uMsgDlgTimeout = 100000;
    HWND focused = nullptr;
    WhileOpen(300, [&] {
        focused = GetFocus();
        // A question opens with No focused, so Enter on the focused button answers No.
        PostMessageW(focused, WM_KEYDOWN, VK_RETURN, 0);
        PostMessageW(focused, WM_KEYUP, VK_RETURN, 0);
    });
    EXPECT_EQ(JlMsgHTML(kQuestion, L"Enter", 400, dlBUTTON_YES | dlBUTTON_NO | dlNO_BEEP, dlBUTTON_YES, 0, 0, 0,
                        clWhite),
              dlBUTTON_NO);
    EXPECT_NE(focused, nullptr);

    bool stillOpen = false;
    WhileOpen(300, [&] {
        PostMessageW(GetFocus(), WM_KEYDOWN, VK_ESCAPE, 0);
        PostMessageW(GetFocus(), WM_KEYUP, VK_ESCAPE, 0);
        // Runs after the Esc keys. If Esc had closed the dialog, Dialog() would be null and
        // stillOpen false. The WM_CLOSE then ends the dialog, so the call returns 0.
        WhileOpen(300, [&] {
            stillOpen = Dialog() && IsWindowVisible(Dialog());
            PostMessageW(Dialog(), WM_CLOSE, 0, 0);
        });
    });
    EXPECT_EQ(JlMsgHTML(kQuestion, L"Esc", 400, dlBUTTON_YES | dlBUTTON_NO | dlNO_BEEP, dlBUTTON_YES, 0, 0, 0,
                        clWhite),
              0);
    EXPECT_TRUE(stillOpen) << "Esc without a Cancel button does nothing";

    WhileOpen(300, [] {
        PostMessageW(GetFocus(), WM_KEYDOWN, VK_ESCAPE, 0);
        PostMessageW(GetFocus(), WM_KEYUP, VK_ESCAPE, 0);
    });
    EXPECT_EQ(JlMsgHTML(L"Go on?", L"Esc", 400, dlBUTTON_OK | dlBUTTON_CANCEL | dlNO_BEEP, dlBUTTON_OK, 0, 0, 0,
                        clWhite),
              dlBUTTON_CANCEL);
}

// The timer has no window, so id is the value SetTimer returned. Killing it first makes it fire
// only once.
void CALLBACK CloseOpenMessage(HWND, UINT, UINT_PTR id, DWORD) {
    KillTimer(nullptr, id);
    if (Dialog()) PostMessageW(Dialog(), WM_CLOSE, 0, 0);
}

// Keys pressed on the keyboard while a message waits; 0 is the close box's answer, posted a moment
// later to a message that the keys left open.
TEST_F(MsgDlgWindow, AccessKeysEnterAndEscAnswerAsTheButtonsShowThem) {
    Globals.uMsgDlgTimeout = 100000;
    constexpr int kYesNo = dlBUTTON_YES | dlBUTTON_NO;
    const struct {
        const char* keys;
        std::initializer_list<WORD> press;
        int options;
        int answer;
    } cases[] = {
        {"Alt+Y", {VK_MENU, 'Y'}, kYesNo, dlBUTTON_YES},
        {"Alt+N", {VK_MENU, 'N'}, kYesNo, dlBUTTON_NO},
        {"Alt+I", {VK_MENU, 'I'}, kYesNo | dlBUTTON_IGNORE, dlBUTTON_IGNORE},
        {"Y alone, No focused", {'Y'}, kYesNo, dlBUTTON_YES},
        {"I alone, No focused", {'I'}, kYesNo | dlBUTTON_IGNORE, dlBUTTON_IGNORE},
        {"Alt+Y without a Yes button", {VK_MENU, 'Y'}, dlBUTTON_OK, 0},
        {"Enter on a question (No focused)", {VK_RETURN}, kYesNo, dlBUTTON_NO},
        {"Enter on an information", {VK_RETURN}, dlBUTTON_OK, dlBUTTON_OK},
        {"Esc with Cancel shown", {VK_ESCAPE}, dlBUTTON_OK | dlBUTTON_CANCEL, dlBUTTON_CANCEL},
        {"Esc without Cancel", {VK_ESCAPE}, kYesNo, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keys);
        UINT_PTR closer = 0;
        WhileOpen(300, [&] {
            wingui::PressKeys(c.press);
            // Armed after the keys. If they leave the message open, the timer closes it 300 ms
            // later, which gives the expected 0 for the cases where no button answers.
            closer = SetTimer(nullptr, 0, 300, CloseOpenMessage);
        });
        EXPECT_EQ(JlMsgHTML(kQuestion, L"Keys", 400, c.options | dlNO_BEEP, dlBUTTON_YES, 0, 0, 0, clWhite), c.answer);
        // If the keys closed the dialog before the timer fired, the timer is removed so it cannot
        // close the next case's message.
        if (closer) KillTimer(nullptr, closer);
    }
}

// Light colours with black text, saved as a screenshot. Clicking OK must return dlBUTTON_OK.
TEST_F(MsgDlgWindow, StartUpColoursScreenshot) {
    Globals.uMsgDlgTimeout = 100000;
    WhileOpen(400, [] {
        SaveScreenshot(Dialog(), "msgdlg_startup.bmp");
        SendMessageW(tk::win::WindowHandle(frmJlMsgHTML->btnOK), BM_CLICK, 0, 0);
    });
    EXPECT_EQ(JlMsgHTML(L"<Font Color=Black>Stellarium's user folder was not found.<br>Start Stellarium once, "
                        L"then start Corvane again.</font>",
                        L"Corvane", 450, dlBUTTON_OK | dlNO_BEEP, dlBUTTON_OK, clBtnFace, clWhite, clGray, clBlack),
              dlBUTTON_OK);
}

// A modal dialog with a line to type in, opened over the program's main window.
struct LineDialog : tk::Form {
    // A fixed position and size inside the main window's bounds, with the edit at the dialog's top
    // left.
    LineDialog() : tk::Form(L"LineDialog") {
        SetCaption(L"Line");
        SetBounds(300, 250, 300, 150);
        line.SetBounds(10, 10, 200, 22);
    }
    tk::Edit line{L"line", this};
};

TEST_F(MsgDlgWindow, ClosingGivesTheKeyboardBackToTheModalDialogItOpenedOver) {
    Globals.uMsgDlgTimeout = 100000;
    tk::Form main(L"main");
    main.SetCaption(L"Main");
    main.SetBounds(100, 100, 700, 500);
    // The main form is registered so the dialog and the message open over it. It is unregistered
    // again after ShowModal returns.
    tk::Application::Instance().SetMainForm(&main);
    tk::win::CreateFormWindows(main);
    main.Show();
    LineDialog d;
    HWND mainWindow = tk::win::WindowHandle(main), dialog = nullptr, message = nullptr;
    bool messageOnTop = false, dialogAboveMain = false;
    HWND foreground = nullptr, active = nullptr, focus = nullptr;
    // Focus is put into the line on show, so the test can check that this focus comes back after
    // the message closes.
    d.onShow = [&] { d.SetFocus(&d.line); };
    WhileOpen(300, [&] {
        dialog = tk::win::WindowHandle(d);
        WhileOpen(300, [&] {
            message = Dialog();
            // Read while the message is still open, before its OK click closes it.
            messageOnTop = GetForegroundWindow() == message && Above(message, dialog) && Above(dialog, mainWindow);
            SendMessageW(tk::win::WindowHandle(frmJlMsgHTML->btnOK), BM_CLICK, 0, 0);
        });
        MsgInformationNoTimer(L"Enter the line.", L"Line", 400);
        // Lets the activation and focus messages that follow the message's closing be handled
        // before the foreground, active and focus windows are read.
        tk::win::ProcessMessages();
        foreground = GetForegroundWindow();
        active = GetActiveWindow();
        focus = GetFocus();
        dialogAboveMain = Above(dialog, mainWindow);
        // Ends the modal loop, so ShowModal returns mrOk.
        d.SetModalResult(tk::mrOk);
    });
    EXPECT_EQ(d.ShowModal(), tk::mrOk);
    tk::Application::Instance().SetMainForm(nullptr);
    ASSERT_NE(message, nullptr);
    EXPECT_TRUE(messageOnTop) << "the message lies above the dialog, the dialog above the main window";
    EXPECT_EQ(foreground, dialog);
    EXPECT_EQ(active, dialog);
    EXPECT_EQ(focus, tk::win::WindowHandle(d.line)) << "the dialog's own focus comes back";
    EXPECT_TRUE(dialogAboveMain);
}

TEST_F(MsgDlgWindow, AboutBoxClientAreaAndOk) {
    // The application title is what the about box's title label must show.
    tk::Application::Instance().SetTitle(L"Corvane");
    support::VersionedWinPlatform platform;
    // The versioned platform is installed for this test's scope only.
    support::ScopedPlatform installPlatform{platform};
    RECT client{};
    std::wstring title(64, L'\0'), version(64, L'\0');
    WhileOpen(400, [&] {
        HWND h = tk::win::WindowHandle(*frmAbout);
        GetClientRect(h, &client);
        const auto text = [](const tk::Control& c, std::wstring& out) {
            // Reads at most 64 characters, the strings' size, and trims each string to the count
            // copied.
            out.resize(static_cast<size_t>(GetWindowTextW(tk::win::WindowHandle(c), out.data(), 64)));
        };
        text(frmAbout->labelTitle, title);
        text(frmAbout->labelVersion, version);
        SaveScreenshot(h, "about.bmp");
        SendMessageW(tk::win::WindowHandle(frmAbout->BitBtn1), BM_CLICK, 0, 0);
    });
    DisplayAbout();
    // DisplayAbout clears frmAbout once the box closes.
    EXPECT_EQ(frmAbout, nullptr);
    EXPECT_EQ(client.right, 339);
    EXPECT_EQ(client.bottom, 218);
    EXPECT_EQ(title, L"Corvane");
    EXPECT_EQ(version, L"Version: 2016.12.26.351");
}

}  // namespace
