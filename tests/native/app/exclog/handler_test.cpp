// The application-wide exception handler: the log, the "MODAL" rule, the question and the
// shut-down it offers.
#include "ExclogFakes.h"
#include "bridge/Automation.h"
#include "native/app/mainform/MainFormFixture.h"
#include "toolkit/FileSys.h"

namespace exclog_test {
namespace {

// Appended to the exception's message in the closing note shown before shut-down.
const std::wstring kClosingTail =
    L"\n\n Corvane will now shutdown.\n It is essential that you make sure that your mount is not tracking or slewing.";

class HandlerTest : public mainform_test::MainFormTest {
protected:
    // The raised-frame record and the terminated flag outlive a test, so they are reset before and
    // after each one.
    void SetUp() override {
        MainFormTest::SetUp();
        exclog::ClearRaisedFrames();
        tk::Application::Instance().ResetTerminated();
    }
    void TearDown() override {
        tk::Application::Instance().ResetTerminated();
        MainFormTest::TearDown();
    }
    // The main window after its first show found Stellarium's folder, both timers running.
    TformMain& Running() {
        // Each round of a looped test calls this again, which also switches the timers back on.
        TformMain& f = Make();
        Globals.uPathStellariumConfig = folder.Path();
        f.Timer1.SetEnabled(true);
        f.Timer2.SetEnabled(true);
        return f;
    }
    // The file name comes from the fake clock's date and minute, so it matches only while
    // AtLogTime keeps that time.
    std::wstring LogName() const { return folder.Path() + L"\\Cvane_debug20161226-2107.txt"; }

    support::FakePlatform log;
    TempFolder folder;

private:
    // Declared after log and folder, so it is built after them and installs the fake platform with
    // its clock set for the fixture's whole life.
    support::ScopedPlatform installLog_{AtLogTime(log)};
};

TEST_F(HandlerTest, ModalInAnyCaseIsOnlyLogged) {
    // The rule matches "modal" in any case: each of these three messages is only written to the
    // log, with no question, no note and the timers left running.
    for (const wchar_t* message : {L"Cannot make a visible window modal", L"MODAL loop failed", L"in a Modal state"}) {
        TformMain& f = Running();
        // Removing the file makes the check read what this round wrote, not the previous round's
        // log.
        tk::fs::RemoveFile(LogName());
        f.JclExceptionHandler(&f, EInvalidOperation(message));

        EXPECT_EQ(ReadFile(LogName()), "EInvalidOperation: " + WideToUtf8(message) + "\r\n");
        EXPECT_TRUE(log.dialogs.empty()) << WideToUtf8(message);
        EXPECT_TRUE(log.shownMessages.empty());
        EXPECT_TRUE(f.Timer1.Enabled());
        EXPECT_TRUE(f.Timer2.Enabled());
        EXPECT_FALSE(tk::Application::Instance().Terminated());
    }
}

// Answering No to the question leaves the timers running and the application going; the question
// defaults to Yes.
TEST_F(HandlerTest, AsksWhetherToShutDownAndNoLeavesEverythingRunning) {
    TformMain& f = Running();
    log.dialogAnswer = tk::mrNo;
    f.JclExceptionHandler(&f, ERangeError(L"Range check error"));

    EXPECT_EQ(ReadFile(LogName()), "ERangeError: Range check error\r\n");
    ASSERT_EQ(log.dialogs.size(), 1u);
    const support::FakePlatform::Dlg& d = log.dialogs[0];
    EXPECT_EQ(d.text, L"Error message: Range check error\n\n"
                      L"It is recommended that you continue with a shutdown of Corvane "
                      L"but you may want to chance ignoring this error for test purposes. \n"
                      L"Use caution in that case.\n"
                      L"Note: The error log file can be found at " +
                          LogName() +
                          L"\n"
                          L"Please send this file to the Corvane maintainer to help in debugging the issue.\n\n"
                          L"Continue with shutdown of Corvane?");
    EXPECT_EQ(d.type, tk::MsgDlgType::Error);
    EXPECT_EQ(d.buttons, tk::mbYes | tk::mbNo);
    EXPECT_EQ(d.defaultButton, tk::mbYes);

    EXPECT_TRUE(f.Timer1.Enabled());
    EXPECT_TRUE(f.Timer2.Enabled());
    EXPECT_TRUE(log.shownMessages.empty());
    EXPECT_FALSE(tk::Application::Instance().Terminated());
}

TEST_F(HandlerTest, AnyAnswerButNoStopsTheTimersShowsTheNoteAndEnds) {
    for (int answer : {tk::mrYes, tk::mrCancel}) {
        TformMain& f = Running();
        // Clearing the flag and the shown notes keeps each round's checks to its own answer.
        tk::Application::Instance().ResetTerminated();
        log.shownMessages.clear();
        log.dialogAnswer = answer;
        f.JclExceptionHandler(&f, std::runtime_error("socket gone"));

        EXPECT_FALSE(f.Timer1.Enabled()) << answer;
        EXPECT_FALSE(f.Timer2.Enabled());
        EXPECT_EQ(log.shownMessages, std::vector<std::wstring>{L"socket gone" + kClosingTail});
        EXPECT_TRUE(tk::Application::Instance().Terminated());
    }
}

// A folder that does not exist makes the log unwritable; the handler must not throw, still asks,
// names the path it tried and creates nothing in the real folder.
TEST_F(HandlerTest, ALogThatCannotBeWrittenStillLeadsToTheQuestion) {
    TformMain& f = Running();
    Globals.uPathStellariumConfig = folder.Path() + L"\\gone";
    log.dialogAnswer = tk::mrNo;
    EXPECT_NO_THROW(f.JclExceptionHandler(&f, ERangeError(L"Range check error")));

    ASSERT_EQ(log.dialogs.size(), 1u);
    EXPECT_NE(log.dialogs[0].text.find(folder.Path() + L"\\gone\\Cvane_debug20161226-2107.txt"), std::wstring::npos);
    EXPECT_TRUE(folder.Files().empty());
}

TEST_F(HandlerTest, ReachedByWhatEscapesAHandlerOnceTheWindowIsCreated) {
    TformMain& f = Running();
    log.dialogAnswer = tk::mrNo;
    // Exceptions escaping a control's handler reach JclExceptionHandler; EAbort is silent, so it
    // adds neither a log line nor a second question.
    tk::Application::Instance().RunHandler(&f.btnStartStellarium, [] { throw EConvertError(L"'x' is not a valid integer value"); });
    tk::Application::Instance().RunHandler(&f.btnStartStellarium, [] { throw EAbort(L"silent"); });

    EXPECT_EQ(ReadFile(LogName()), "EConvertError: 'x' is not a valid integer value\r\n");
    EXPECT_EQ(log.dialogs.size(), 1u);
}

// A fault that repeats on every poll tick reaches the handler again while its question (or the
// closing note) waits in a nested message loop: each is logged, but only the open one asks.
TEST_F(HandlerTest, AnExceptionWhileTheQuestionOrTheNoteIsOpenIsOnlyLogged) {
    struct Case {
        int answer;
        bool duringNote;
    } cases[] = {{tk::mrNo, false}, {tk::mrYes, false}, {tk::mrYes, true}};
    for (const Case& c : cases) {
        TformMain& f = Running();
        tk::Application::Instance().ResetTerminated();
        log.dialogs.clear();
        log.shownMessages.clear();
        log.dialogAnswer = c.answer;
        int nested = 0;
        // Re-enters the handler three times from inside the fake's nested dialog, numbering the
        // messages 1 to 3 since nested is raised before each call.
        auto again = [&] {
            while (nested < 3) f.JclExceptionHandler(&f, EOleException(L"position read failed " + std::to_wstring(++nested)));
        };
        (c.duringNote ? log.whileShowMessage : log.whileMessageDlg) = again;
        f.JclExceptionHandler(&f, EOleException(L"position read failed 0"));
        // Unhooked so the later exception that checks the re-asking does not re-enter.
        log.whileShowMessage = nullptr;
        log.whileMessageDlg = nullptr;

        EXPECT_EQ(nested, 3) << c.answer;
        // Each write replaces the file, so only the last re-entered exception's line remains.
        EXPECT_EQ(ReadFile(LogName()), "EOleException: position read failed 3\r\n") << "each one is logged";
        ASSERT_EQ(log.dialogs.size(), 1u) << c.answer;
        EXPECT_NE(log.dialogs[0].text.find(L"position read failed 0"), std::wstring::npos);
        const bool shutDown = c.answer != tk::mrNo;
        EXPECT_EQ(log.shownMessages.size(), shutDown ? 1u : 0u);
        EXPECT_EQ(tk::Application::Instance().Terminated(), shutDown);
        EXPECT_EQ(f.Timer1.Enabled(), !shutDown);

        // Once it has been answered, the next exception asks again.
        tk::Application::Instance().ResetTerminated();
        log.dialogAnswer = tk::mrNo;
        f.JclExceptionHandler(&f, EOleException(L"position read failed again"));
        EXPECT_EQ(log.dialogs.size(), 2u);
    }
}

}  // namespace
}  // namespace exclog_test
