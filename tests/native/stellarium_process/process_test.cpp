// Process search and termination, starting and focusing Stellarium, the "Start Stellarium"
// button, and the driver-window search with its minimise and show, over a scripted system.
#include <algorithm>
#include <memory>

#include "ProcessFixture.h"
#include "app/Main.h"
#include "stellarium_process/DriverWindow.h"
#include "stellarium_process/MainProcess.h"
#include "stellarium_process/ProcessesByName.h"

namespace process_test {
namespace {

using Calls = std::vector<std::wstring>;

TEST_F(ProcessTest, ProcessExistsLooksAtEveryEntryAndFailsWithoutASnapshot) {
    api.processes = {{4, L"System"}, {100, L"explorer.exe"}, {200, L"C:\\Apps\\Stellarium.EXE"}};
    EXPECT_TRUE(processExists(L"stellarium.exe"));
    EXPECT_TRUE(processExists(L"EXPLORER.EXE"));
    EXPECT_FALSE(processExists(L"notepad.exe"));
    api.snapshotWorks = false;
    EXPECT_FALSE(processExists(L"stellarium.exe"));
    EXPECT_FALSE(IsStellariumRunning());
}

// The snapshot holds three entries. Matching uses the file-name part and ignores ASCII case, so
// the full path with an upper-case ".EXE" matches "stellarium.exe". Once the snapshot fails,
// processExists and IsStellariumRunning both report false.
TEST_F(ProcessTest, StopProcessTerminatesEveryMatchAndReportsTheLastAttempt) {
    api.processes = {{10, L"stellarium.exe"}, {11, L"notepad.exe"}, {12, L"STELLARIUM.EXE"}};
    // Each case gives the terminate results for pid 10 and pid 12, then the expected return. The
    // return follows only the second, last attempt: in {1, 0, 0} the first succeeds and the second
    // fails, so the result is 0.
    const struct {
        int first, second, result;
    } cases[] = {{1, 1, 1}, {1, 0, 0}, {0, 1, 1}, {0, 0, 0}};
    for (const auto& c : cases) {
        api.terminated.clear();
        api.terminateResults = {{10, c.first}, {12, c.second}};
        EXPECT_EQ(StopProcess(L"stellarium.exe"), c.result) << c.first << c.second;
        // Both matching pids are tried in snapshot order whatever the first result was. The
        // notepad entry, pid 11, never is.
        EXPECT_EQ(api.terminated, (std::vector<std::uint32_t>{10, 12}));
    }

    api.terminated.clear();
    // With no matching entry nothing is terminated and the result is 0. Without a snapshot the
    // result is also 0 and no termination is attempted.
    EXPECT_EQ(StopProcess(L"other.exe"), 0);
    api.snapshotWorks = false;
    EXPECT_EQ(StopProcess(L"stellarium.exe"), 0);
    EXPECT_TRUE(api.terminated.empty());
}

// This is the exact text expected in the run-error dialog. It is compared whole, so any change to
// the wording, spacing or <br> tags fails the tests that use it.
const std::wstring kRunErrorMessage =
    L"<font color=red>Error - unable to run Stellarium. Check:<br>"
    L"     Options | Modify Stellarium Command Line... <br>"
    L"to be sure it's pointing at the correct location.<br>"
    L"The path could be one of the following:<br> "
    L"  C:\\Program Files\\Stellarium\\stellarium.exe<br>"
    L"or<br>"
    L"  C:\\Program Files (x86)\\Stellarium\\stellarium.exe</font>";

class MainProcessTest : public ProcessTest {
protected:
    // The form is built after the base setup and api.calls is cleared afterwards. Calls made while
    // constructing the form therefore never appear in the expected call lists.
    void SetUp() override {
        ProcessTest::SetUp();
        form = std::make_unique<TformMain>();
        api.calls.clear();
    }
    // The form is destroyed before the base teardown, reversing the order of SetUp.
    void TearDown() override {
        form.reset();
        ProcessTest::TearDown();
    }
    std::unique_ptr<TformMain> form;
};

// The line is lower-cased and split at ".exe" into the program, the trimmed parameters and the
// program's folder with its trailing backslash. The snapshot, which is the running check, comes
// before the shell call, and the same three parts go to the debug log.
TEST_F(MainProcessTest, RunStellariumStartsTheParsedLineThroughTheShell) {
    Globals.uStellariumCommandLine = L"C:\\Program Files\\Stellarium\\Stellarium.exe  --Screenshot-Dir X ";
    form->Process.RunStellarium();
    EXPECT_EQ(api.calls, (Calls{L"snapshot", L"shell <c:\\program files\\stellarium\\stellarium.exe> "
                                             L"<--screenshot-dir x> <c:\\program files\\stellarium\\> 1"}));
    EXPECT_EQ(platform.debugLines,
              Calls{L"RunStellarium:sCmd=<c:\\program files\\stellarium\\stellarium.exe> sParams=<--screenshot-dir x> "
                    L"sPath=<c:\\program files\\stellarium\\>"});
    EXPECT_TRUE(messages.shown.empty());
}

// A running process named without regard to case ends the run right after the snapshot. There is
// no shell call, no log line and no message.
TEST_F(MainProcessTest, RunStellariumDoesNothingWhileStellariumRuns) {
    api.processes = {{7, L"Stellarium.exe"}};
    Globals.uStellariumCommandLine = L"stellarium.exe";
    form->Process.RunStellarium();
    EXPECT_EQ(api.calls, Calls{L"snapshot"});
    EXPECT_TRUE(platform.debugLines.empty());
    EXPECT_TRUE(messages.shown.empty());
}

// Shell results above 32 count as success. For 32 and below, including 0, exactly one error dialog
// is shown: 400 wide, OK as its only and default button, no timer, with the colours checked below.
TEST_F(MainProcessTest, AShellResultOf32OrLessShowsTheErrorThatWaitsForTheUser) {
    Globals.uStellariumCommandLine = L"D:\\Stellarium\\stellarium.exe";
    for (std::intptr_t result : {33, 32, 2, 0}) {
        messages.shown.clear();
        api.shellResult = result;
        form->Process.RunStellarium();
        if (result > 32) {
            EXPECT_TRUE(messages.shown.empty());
            continue;
        }
        ASSERT_EQ(messages.shown.size(), 1u) << result;
        const MsgDlgRequest& m = messages.shown[0];
        EXPECT_EQ(m.msg, kRunErrorMessage);
        EXPECT_EQ(m.caption, L"Stellarium Error");
        EXPECT_EQ(m.width, 400);
        EXPECT_EQ(m.options, dlBUTTON_OK);
        EXPECT_EQ(m.defaultOption, dlBUTTON_OK);
        EXPECT_FALSE(m.useTimer);
        EXPECT_EQ(m.frmBackground, 0x000001);
        EXPECT_EQ(m.htmlBackground, 0x000001);
        EXPECT_EQ(m.secondary, 0x000001);
        EXPECT_EQ(m.btnFont, 0x0000FF);
    }
}

// Empty and whitespace-only lines parse to three empty parts. The shell is never asked, yet the
// error dialog still appears and the log records the empty parts.
TEST_F(MainProcessTest, AnEmptyCommandLineShowsTheErrorWithoutAskingTheShell) {
    for (const wchar_t* line : {L"", L"  \t "}) {
        messages.shown.clear();
        api.calls.clear();
        Globals.uStellariumCommandLine = line;
        form->Process.RunStellarium();
        EXPECT_EQ(api.calls, Calls{L"snapshot"});
        ASSERT_EQ(messages.shown.size(), 1u);
        EXPECT_EQ(messages.shown[0].caption, L"Stellarium Error");
    }
    EXPECT_EQ(platform.debugLines.back(), L"RunStellarium:sCmd=<> sParams=<> sPath=<>");
}

// The searched title is "Stellarium " plus the stored version, so only window 9 matches. Its
// handle is kept, and it is raised and shown with 3 then 1. With no match the handle is 0 and
// nothing follows the find.
TEST_F(MainProcessTest, GiveStellariumFocusRaisesMaximisesThenRestoresTheVersionedWindow) {
    Globals.uStellariumVersion = L"0.15.1";
    api.windows = {{5, L"Stellarium 0.15.0"}, {9, L"Stellarium 0.15.1"}};
    form->Process.GiveStellariumFocus();
    EXPECT_EQ(form->Process.TestSeam().H, 9u);
    EXPECT_EQ(api.calls, (Calls{L"find <Stellarium 0.15.1>", L"top 9", L"show 9 3", L"show 9 1"}));

    api.calls.clear();
    Globals.uStellariumVersion = L"Unknown";
    form->Process.GiveStellariumFocus();
    EXPECT_EQ(form->Process.TestSeam().H, 0u);
    EXPECT_EQ(api.calls, Calls{L"find <Stellarium Unknown>"});
}

// The form's tag gates the start. Tag 0 never starts Stellarium, and tag 1 starts it only when no
// stellarium.exe process exists. Every case that does not start tries to focus the versioned
// window instead.
TEST_F(MainProcessTest, StartButtonRunsOnlyAfterStartUpAndWhenNotRunning) {
    Globals.uStellariumVersion = L"0.15.1";
    Globals.uStellariumCommandLine = L"stellarium.exe";
    const struct {
        int tag;
        bool running;
        bool starts;
    } cases[] = {{0, false, false}, {0, true, false}, {1, true, false}, {1, false, true}};
    for (const auto& c : cases) {
        api.calls.clear();
        api.processes.clear();
        if (c.running) api.processes.push_back({3, L"stellarium.exe"});
        form->SetTag(c.tag);
        form->btnStartStellarium.Click();
        // rfind with position 0 succeeds only when the call text begins with "shell".
        const bool shelled = std::any_of(api.calls.begin(), api.calls.end(),
                                         [](const std::wstring& s) { return s.rfind(L"shell", 0) == 0; });
        const bool focused = std::find(api.calls.begin(), api.calls.end(), L"find <Stellarium 0.15.1>") != api.calls.end();
        EXPECT_EQ(shelled, c.starts) << c.tag << c.running;
        EXPECT_EQ(focused, !c.starts) << c.tag << c.running;
    }
}

// Two clicks turn the mark on and back off. The auto-close mark keeps its value and no system call
// is recorded.
TEST_F(MainProcessTest, DriverWindowOptionTogglesOnlyItsOwnMark) {
    const bool autoClose = form->mnuAutoCloseStellarium.Checked();
    form->mnuMinimizeMountDriverWindowonConnect.Click();
    EXPECT_TRUE(form->mnuMinimizeMountDriverWindowonConnect.Checked());
    form->mnuMinimizeMountDriverWindowonConnect.Click();
    EXPECT_FALSE(form->mnuMinimizeMountDriverWindowonConnect.Checked());
    EXPECT_EQ(form->mnuAutoCloseStellarium.Checked(), autoClose);
    EXPECT_TRUE(api.calls.empty());
}

class DriverWindowTest : public ProcessTest {
protected:
    void SetUp() override {
        ProcessTest::SetUp();
        // These are in z-order from the top. "PACMED" contains "acme" ignoring case, which is why
        // a search for "acme" alone stops at window 2.
        api.windows = {{1, L"Corvane"}, {2, L"PACMED"}, {3, L"Acme Telescope Driver"}, {4, L"Driver for Telescope"}};
    }
};

// Words are trimmed and matched without regard to case, and an empty second word is ignored. The
// walk stops at the first match, so " acme " visits only two windows.
TEST_F(DriverWindowTest, FindsTheFirstMatchingWindowFromTheTopOfTheZOrder) {
    EXPECT_EQ(FindWindowExtd(L" acme ", L""), 2u);
    EXPECT_EQ(api.windowsVisited, 2);
    EXPECT_EQ(FindWindowExtd(L"TELESCOPE", L"driver"), 3u);
    EXPECT_EQ(FindWindowExtd(L"for", L"telescope"), 4u);
    EXPECT_EQ(FindWindowExtd(L"zeta", L""), 0u);
}

// Both calls find window 3, the first title that holds both words. Minimise sends show command 7
// and show sends 4.
TEST_F(DriverWindowTest, MinimiseAndShowActOnTheFoundWindowWithoutActivatingIt) {
    EXPECT_TRUE(utlMinimizeWindow(L"acme", L"telescope"));
    EXPECT_TRUE(utlShowWindow(L"acme", L"telescope"));
    EXPECT_EQ(api.calls, (Calls{L"show 3 7", L"show 3 4"}));
}

// A window with an empty title is added, yet blank words still find nothing. Both actions return
// false and no system call is recorded.
TEST_F(DriverWindowTest, EmptyOrBlankWordsNeverFindAWindow) {
    api.windows.push_back({5, L""});
    for (const auto& words : {std::pair<std::wstring, std::wstring>{L"", L""}, {L"  ", L" \t "}}) {
        EXPECT_EQ(FindWindowExtd(words.first, words.second), 0u);
        EXPECT_FALSE(utlMinimizeWindow(words.first, words.second));
        EXPECT_FALSE(utlShowWindow(words.first, words.second));
    }
    EXPECT_TRUE(api.calls.empty());
}

}  // namespace
}  // namespace process_test
