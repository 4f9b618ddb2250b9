// Processor faults while a dialog is open, inside a handler as the program runs them: the program
// must come out of them usable, with its windows enabled, no dialog left over, the arrow cursor
// back and the next dialog shown and answered.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/win32/ExceptionTracking.h"
#include "common/Datamodule.h"
#include "dialogs/MessageDialog.h"
#include "dialogs/NumberEntryDialog.h"
#include "dialogs/win32/AwDialogs.h"
#include "dialogs/win32/DialogsWin.h"
#include "support/DialogsLayer.h"
#include "support/TempFolder.h"
#include "toolkit/win32/ColorDialog.h"
#include "toolkit/win32/WinBinding.h"
#include "wingui/Faulting.h"
#include "wingui/dialogs/OpenDialogs.h"

namespace {

using wingui::MakeFaultingWindow;
using wingui::WriteThroughNull;

int gPaintFaults = 0;

// Faults in the first painting of the message text.
void FaultOnceInMessagePainting(const tk::Control& c) {
    if (c.Name() == L"msg" && gPaintFaults++ == 0) WriteThroughNull();
}

void Click(const tk::GradientButton& b) {
    PostMessageW(tk::win::WindowHandle(b), BM_CLICK, 0, 0);
}

int Question(const std::wstring& caption) {
    return JlMsgHTML(L"<font color=black>Go on?</font>", caption, 400, dlBUTTON_YES | dlBUTTON_NO | dlNO_BEEP,
                     dlBUTTON_NO, clWhite, clWhite, clWhite, clBlack);
}

// A dialog the program opens, how a user answers it, and what it returns then.
struct DialogKind {
    const char* name;
    std::function<int()> open;
    std::function<void(HWND dialog)> answer;
    int answered;
};

void PostCommand(HWND dialog, int id) {
    PostMessageW(dialog, WM_COMMAND, static_cast<WPARAM>(id), 0);
}

class DialogFault : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        tk::win::InitBinding();
        InstallDialogsWindowLayer();
        StartExceptionTracking();
    }
    static void TearDownTestSuite() { StopExceptionTracking(); }

    void SetUp() override {
        Globals.uMsgDlgTimeout = 100000;  // no time-out: the test answers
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
        Globals.uMsgDlgTimeout = savedTimeout;
        tk::win::DestroyFormWindows(main);
    }

    HWND MainWindow() const { return tk::win::WindowHandle(main); }

    // Opens the dialog and answers it from inside its loop; true when it showed and returned the
    // answer.
    ::testing::AssertionResult OpensAndAnswers(const DialogKind& kind) {
        bool shown = false;
        dialogtest::WhenOpen(MainWindow(), [&](const std::vector<HWND>& open) {
            shown = true;
            for (HWND h : open) kind.answer(h);
        });
        const int result = kind.open();
        if (!shown) return ::testing::AssertionFailure() << "the dialog does not show";
        if (result != kind.answered) return ::testing::AssertionFailure() << "it answers " << result;
        return ::testing::AssertionSuccess();
    }

    // What the user finds after a fault: the main window takes input under the arrow cursor, no
    // dialog is left on screen or in memory, and the next dialog works.
    void ExpectUsable(const DialogKind& next, const char* after) {
        HWND h = MainWindow();
        EXPECT_TRUE(IsWindowEnabled(h)) << "the main window stays disabled " << after;
        EXPECT_TRUE(dialogtest::OpenDialogs(h).empty()) << "a dialog is left on screen " << after;
        EXPECT_EQ(frmJlMsgHTML, nullptr) << "a message outlives its call " << after;
        EXPECT_EQ(frmJlGetInput, nullptr) << "a number entry outlives its call " << after;
        SendMessageW(h, WM_SETCURSOR, reinterpret_cast<WPARAM>(h), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
        EXPECT_EQ(GetCursor(), LoadCursorW(nullptr, IDC_ARROW)) << "no arrow cursor " << after;
        EXPECT_TRUE(OpensAndAnswers(next)) << next.name << " " << after;
        EXPECT_TRUE(IsWindowEnabled(h));
    }

    tk::Form main{L"faultMain"};
    std::vector<std::wstring> caught;
    int savedTimeout = Globals.uMsgDlgTimeout;
};

const DialogKind kMessage{"the message dialog", [] { return Question(L"Next"); },
                          [](HWND) {
                              if (frmJlMsgHTML) Click(frmJlMsgHTML->btnYes);
                          },
                          dlBUTTON_YES};

// Painting runs under the guard of its own message: the fault is reported there and the open
// message goes on to its answer.
TEST_F(DialogFault, AFaultInPaintingAnOpenMessageIsReportedAndTheMessageStillAnswers) {
    gPaintFaults = 0;
    tk::win::SetPaintProbeForTests(&FaultOnceInMessagePainting);
    int answer = -1;
    bool openAfterFault = false;
    tk::Application::Instance().RunHandler(nullptr, [&] {
        dialogtest::WhenOpen(MainWindow(), [&](const std::vector<HWND>& open) {
            RedrawWindow(open.front(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
            openAfterFault = frmJlMsgHTML && IsWindowVisible(tk::win::WindowHandle(*frmJlMsgHTML));
            Click(frmJlMsgHTML->btnYes);
        });
        answer = Question(L"Painting fails");
    });

    EXPECT_GE(gPaintFaults, 1) << "the message text was never painted";
    EXPECT_EQ(caught, std::vector<std::wstring>{L"EAccessViolation"});
    EXPECT_TRUE(openAfterFault);
    EXPECT_EQ(answer, dlBUTTON_YES);
    ExpectUsable(kMessage, "after a fault in painting");
}

// A fault before the message's loop (measuring its text), which the recovery takes back past the
// message's call.
TEST_F(DialogFault, AFaultInMeasuringAMessageLeavesNothingBehind) {
    bool returned = false;
    {
        const support::ScopedMsgHtmlMeasurer faulting{[](const tk::HtmlView&, int) -> int {
            WriteThroughNull();
            return 0;
        }};
        tk::Application::Instance().RunHandler(nullptr, [&] {
            Question(L"Faulting");
            returned = true;
        });
    }
    EXPECT_FALSE(returned);
    EXPECT_EQ(caught, std::vector<std::wstring>{L"EAccessViolation"});
    ExpectUsable(kMessage, "after a fault in measuring the message");
}

// A fault inside a dialog's own loop, in a window the binding does not guard, under the hourglass:
// the recovery takes it back past the dialog's call and the wait.
TEST_F(DialogFault, AFaultInsideADialogsLoopLeavesTheProgramUsable) {
    HWND faulting = MakeFaultingWindow();
    ASSERT_NE(faulting, nullptr);
    const support::TempFolder temp("corvane-open-dialog");
    const std::wstring folder = temp.Path() + L"\\";
    const std::wstring file = folder + L"corvane-open-dialog.txt";
    HANDLE made = CreateFileW(file.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(made, INVALID_HANDLE_VALUE);
    CloseHandle(made);

    tk::win::TColorDialog colour;
    const DialogKind kinds[] = {
        {"the colour dialog", [&] { return AwDialogs::ExecuteCentered(colour, nullptr, false) ? 1 : 0; },
         [](HWND dialog) { PostCommand(dialog, IDOK); }, 1},
        {"the file-open dialog",
         [&] {
             tk::win::TOpenDialog open;
             open.Filter = L"Text files (*.txt)|*.txt";
             open.InitialDir = folder;
             open.FileName = file;
             if (!AwDialogs::ExecuteCentered(open, nullptr, false)) return 0;
             return open.FileName == file ? 1 : 2;
         },
         [](HWND dialog) { PostCommand(dialog, IDOK); }, 1},
        {"a number entry made per call",
         [] {
             int value = 0;
             const int result = JlGetInteger(L"Number", L"Number:", 1, 5, 9, value, clWhite, clWhite, clBlack,
                                             clWhite, clBlack);
             return value == 5 ? result : -1;
         },
         [](HWND) {
             if (frmJlGetInput) Click(frmJlGetInput->btnOK);
         },
         1},
        kMessage,
    };
    for (const DialogKind& kind : kinds) {
        SCOPED_TRACE(kind.name);
        caught.clear();
        bool returned = false;
        tk::Application::Instance().RunHandler(nullptr, [&] {
            tk::WaitCursor wait;
            dialogtest::WhenOpen(MainWindow(), [faulting](const std::vector<HWND>&) {
                PostMessageW(faulting, WM_APP, 0, 0);
            });
            kind.open();
            returned = true;
        });
        EXPECT_FALSE(returned);
        EXPECT_EQ(caught, std::vector<std::wstring>{L"EAccessViolation"});
        ExpectUsable(kind, "after a fault inside its loop");
    }
    DestroyWindow(faulting);
    DeleteFileW(file.c_str());
}

}  // namespace
