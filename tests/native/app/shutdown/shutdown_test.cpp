// The confirmed close and the forced shut-down with a scripted mount and message dialog.
#include "native/bridge/BridgeFakes.h"
#include "support/TempFolder.h"
#include "toolkit/FileSys.h"

namespace bridge_test {
namespace {

// Drives the main window's confirmed close, its forced shut-down and its manual menu item against
// the bridge fixture's scripted mount, message dialog and shell, checking which questions appear,
// the order of driver calls and what is still running afterwards. CloseRequest hands FormClose an
// action that starts at Free and counts any result other than None as permission to close.
// Listening reports whether any of the three command ports is still active. The first four tests
// call ConnectMount first, so the journal and message lists start empty; the manual tests set the
// shell's result and the program folder before clicking.
class ShutdownTest : public BridgeTest {
protected:
    // What the window's close box or "Exit" leads to; true when the window may close.
    bool CloseRequest() {
        // Starting from Free means a FormClose that leaves the action alone counts as an allowed
        // close; only None cancels.
        tk::TCloseAction action = tk::TCloseAction::Free;
        f().FormClose(action);
        return action != tk::TCloseAction::None;
    }
    bool Listening() {
        for (tk::ServerSocket* s : {&f().ServerSocketSlew, &f().ServerSocketSync, &f().ServerSocketCancel})
            if (s->Active()) return true;
        return false;
    }
};

TEST_F(ShutdownTest, ParkedMountGetsOnlyTheConfirmationThenEverythingIsTidiedUp) {
    ConnectMount();
    // A parked mount skips the not-parked question, and clearing the log leaves only the close
    // sequence for the order checks below.
    scope().props[L"AtPark"] = true;
    scope().log.clear();
    EXPECT_TRUE(CloseRequest());
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].caption, L"Shutdown Corvane");
    EXPECT_NE(messages.shown[0].msg.find(L"In that case, use  \"Options | Force Shutdown\"  menu item<br />Continue?"),
              std::wstring::npos);
    // Gives the index of the first matching log line, or the log's size when the line is absent.
    const auto at = [this](const wchar_t* line) {
        return std::find(scope().log.begin(), scope().log.end(), line) - scope().log.begin();
    };
    EXPECT_LT(at(L"CALL AbortSlew"), at(L"GET atPark")) << "any slew is aborted first";
    EXPECT_LT(at(L"GET atPark"), at(L"PUT Connected false"));
    // Because a missing line maps to the log size, being below it proves the disconnect was
    // actually logged.
    EXPECT_LT(at(L"PUT Connected false"), static_cast<long>(scope().log.size()));
    EXPECT_FALSE(f().Timer1.Enabled());
    EXPECT_FALSE(f().Timer2.Enabled());
    EXPECT_FALSE(Listening());
    EXPECT_FALSE(f().Bridge.IsStellariumConnected());
    EXPECT_FALSE(scope().Bool(L"Connected")) << "the mount is disconnected last";
}

TEST_F(ShutdownTest, UnparkedMountIsAskedAboutFirstAndAnyAnswerButYesCancels) {
    // Each round reconnects, and Clear resets the shown messages, so both answers are checked from
    // the same start.
    for (int answer : {dlBUTTON_NO, 0}) {
        ConnectMount();
        messages.answers = {answer};
        EXPECT_FALSE(CloseRequest()) << answer;
        ASSERT_EQ(messages.shown.size(), 1u);
        EXPECT_NE(messages.shown[0].msg.find(L"ASCOM reports that the mount is not parked"), std::wstring::npos);
        EXPECT_TRUE(scope().Bool(L"Connected")) << "a cancelled close leaves the mount connected";
        EXPECT_TRUE(Listening());
        Clear();
    }
    // Yes answers the not-parked question and 0 answers the confirmation that follows, so two
    // messages appear and nothing closes.
    messages.answers = {dlBUTTON_YES, 0};
    EXPECT_FALSE(CloseRequest()) << "the confirmation closed by its title-bar box cancels too";
    EXPECT_EQ(messages.shown.size(), 2u);
    EXPECT_TRUE(Listening());

    Clear();
    // According to the assertion message, with no scripted answers both questions time out as Yes,
    // so the close goes ahead and disconnects.
    EXPECT_TRUE(CloseRequest()) << "both questions time out with Yes";
    EXPECT_EQ(messages.shown.size(), 2u);
    EXPECT_FALSE(scope().Bool(L"Connected"));
}

TEST_F(ShutdownTest, FailingDriverCallsNeitherAskNorStopTheClose) {
    ConnectMount();
    // All three driver calls of the close sequence throw, yet the close proceeds, showing only the
    // confirmation and reporting no error.
    scope().Fail(L"CALL AbortSlew", EOleException(L"abort refused"));
    scope().Fail(L"GET AtPark", EOleException(L"no park state"));
    scope().Fail(L"PUT Connected false", EOleException(L"cannot disconnect"));
    EXPECT_TRUE(CloseRequest());
    EXPECT_EQ(messages.shown.size(), 1u) << "only the confirmation";
    EXPECT_FALSE(Listening());
}

TEST_F(ShutdownTest, ForcedShutdownEndsWithoutTheCloseSequenceOrDoesNothing) {
    ConnectMount();
    messages.answers = {dlBUTTON_NO};
    // Answering No aborts with EAbort and leaves the application and Timer1 untouched.
    EXPECT_THROW(f().mnuForceShutdownClick(), EAbort);
    EXPECT_FALSE(tk::Application::Instance().Terminated());
    EXPECT_TRUE(f().Timer1.Enabled());

    // With no scripted answer left, the second click goes through and ends the application.
    f().mnuForceShutdownClick();
    EXPECT_EQ(messages.shown.back().caption, L"Force Corvane to shutdown");
    EXPECT_TRUE(tk::Application::Instance().Terminated());
    // Resets the shared application flag so that later tests start unterminated.
    tk::Application::Instance().ResetTerminated();
    EXPECT_FALSE(f().Timer1.Enabled());
    EXPECT_FALSE(f().Timer2.Enabled());
    // The forced path skips the close sequence: ports keep listening and the mount stays
    // connected.
    EXPECT_TRUE(Listening()) << "no clean-up";
    EXPECT_TRUE(scope().Bool(L"Connected"));
}

TEST_F(ShutdownTest, ForceExitLeavesOnlyClosingHelpAndTheForcedEnd) {
    f().ForceExit();
    for (const tk::MenuItem* m : {&f().mnuExit, &f().mnuHelp, &f().mnuForceShutdown}) EXPECT_TRUE(m->Visible());
    for (const tk::MenuItem* m : {&f().mnuOptions, &f().mnuAltKeys, &f().mnuDiagnostic}) EXPECT_FALSE(m->Visible());
    for (const tk::GroupBox* g : {&f().grpAscom, &f().grpStartStellarium, &f().grpStellariumConfig})
        EXPECT_FALSE(g->Visible());
}

TEST_F(ShutdownTest, ManualWithoutTheGuideSaysSo) {
    f().menuManualClick();
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].caption, L"Manual Error");
    EXPECT_EQ(messages.shown[0].width, 320);
    EXPECT_TRUE(messages.shown[0].useTimer);
}

// The shell's answer decides: a program started for the guide says nothing more; a guide the shell
// cannot open (no program for PDF files, 31) is reported with the place where it is, in a message
// that waits for OK so that the place can be noted.
TEST_F(ShutdownTest, ManualThatTheShellCannotOpenSaysWhereTheGuideIs) {
    support::TempFolder folder("corvane-manual");
    const std::wstring guide = folder.Path() + L"/corvane_user_guide.pdf";
    ASSERT_TRUE(tk::fs::WriteFileReplace(guide, "%PDF-1.4"));
    platform.programFolder = folder.Path() + L"/";
    // 42 and 33 are above 32 and show nothing; 32 itself and the lower values, 31 included, report
    // the guide's path.
    for (std::intptr_t result : {42, 33, 32, 31, 2, 0}) {
        SCOPED_TRACE(result);
        processes.shellResult = result;
        messages.shown.clear();
        f().menuManualClick();
        if (result > 32) {
            EXPECT_TRUE(messages.shown.empty());
            continue;
        }
        ASSERT_EQ(messages.shown.size(), 1u);
        EXPECT_EQ(messages.shown[0].caption, L"Manual Error");
        // The full path appears in bold; on failure, the whole message is printed.
        EXPECT_NE(messages.shown[0].msg.find(L"<b>" + guide + L"</b>"), std::wstring::npos) << messages.shown[0].msg;
        EXPECT_FALSE(messages.shown[0].useTimer);
    }
}

}  // namespace
}  // namespace bridge_test
