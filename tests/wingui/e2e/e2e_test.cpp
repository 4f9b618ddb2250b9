// The whole road, with the real Corvane.exe: a user chooses and connects the simulated mount
// through the main window, Stellarium's plug-in (played here over TCP on 127.0.0.1) sends gotos,
// syncs and cancels, and the simulator's call log and the position reports show what reached
// the mount and what came back. Each test starts its own Corvane.exe and ends it.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "CorvaneRun.h"

namespace {

using namespace e2e;

// Hours of right ascension; the encoding keeps well below this.
constexpr double kRaTolerance = 1e-6;
// Degrees of declination; At needs both coordinates to fall inside their tolerances.
constexpr double kDecTolerance = 1e-5;

// Uses strict comparisons, so a difference of exactly the tolerance counts as a miss.
bool At(const Report& r, double ra, double dec) {
    return std::fabs(r.ra - ra) < kRaTolerance && std::fabs(r.dec - dec) < kDecTolerance;
}

// Puts each status line in brackets for a failure message. The string constructor cuts each wide
// character down to a char, so only plain ASCII text comes through unchanged.
std::string Narrow(const std::vector<std::wstring>& lines) {
    std::string all;
    for (const std::wstring& l : lines) all += "[" + std::string(l.begin(), l.end()) + "] ";
    return all;
}

// Takes the gaps between neighbouring reports' us stamps, in milliseconds, and returns the middle
// one after sorting. With fewer than two reports there is no gap and the result is 0. For an even
// count the upper middle gap wins: gaps 400, 500, 600 and 700 give index 2, which is 600 ms.
double MedianIntervalMs(const std::vector<Report>& reports) {
    std::vector<double> gaps;
    for (size_t i = 1; i < reports.size(); ++i) gaps.push_back((reports[i].us - reports[i - 1].us) / 1000.0);
    if (gaps.empty()) return 0;
    std::sort(gaps.begin(), gaps.end());
    return gaps[gaps.size() / 2];
}

// Each test owns its process, main window handle, simulator log and clients. The claimed ports and
// the Stellarium settings folder are static and shared by the whole suite.
class CorvaneEndToEnd : public ::testing::Test {
protected:
    // The suite's settings give every test's program the same ports, claimed for the suite.
    static void SetUpTestSuite() {
        // If no ports can be claimed, the folder is not prepared. The slew-port check at the start
        // of StartCorvane is where that failure shows up.
        if (ports_.ClaimAny()) stellariumFolder_.Prepare(WorkingStateSettings(ports_.Ports()));
    }
    // Runs after every test has killed its program. The folder goes first, then the ports are
    // given up.
    static void TearDownTestSuite() {
        stellariumFolder_.Remove();
        ports_.Release();
    }
    static int SlewPort() { return ports_.Ports().slew; }
    static int SyncPort() { return ports_.Ports().sync; }
    static int CancelPort() { return ports_.Ports().cancel; }

    // Clients are closed before the program is killed. The log name is still empty when
    // StartCorvane stopped before choosing it, and then there is nothing to delete.
    void TearDown() override {
        clients_.clear();
        program_.Kill();
        if (!simLog_.empty()) DeleteFileW(simLog_.c_str());
    }

    // Starts Corvane.exe with the simulator configured by extra and waits until its slew port
    // listens.
    void StartCorvane(const EnvVars& extra) {
        // An ASSERT inside a void helper only returns from the helper. Callers wrap it in
        // ASSERT_NO_FATAL_FAILURE so that the test stops too.
        ASSERT_NE(SlewPort(), 0) << "no three free ports for the program";
        // A program killed by the previous test may hold the ports for a while, so this waits up
        // to 60 s for them to be free.
        ASSERT_TRUE(WaitForFreePorts(ports_.Ports().All(), 60000)) << "the last program still holds its ports";
        // Each start gets a fresh log file, so counts of log lines only ever cover this test's
        // program.
        simLog_ = TempFileName(L"corvane-e2e-sim");
        // The simulator writes its calls to the CORVANE_SIM_LOG path, and the mount chooser is
        // given Corvane.SimTelescope. The caller's extra settings are appended after these two.
        EnvVars env{{L"CORVANE_SIM_LOG", simLog_}, {L"CORVANE_SIM_CHOOSE", L"Corvane.SimTelescope"}};
        env.insert(env.end(), extra.begin(), extra.end());
        const std::wstring exe = CorvaneExePath();
        ASSERT_TRUE(program_.Start(env)) << "cannot start " << std::string(exe.begin(), exe.end());
        // Waits up to 30 s for the main window. On failure the message says whether the process
        // still runs and lists its top-level windows and the contents of any "Error" window.
        main_ = WaitForMainWindow(program_, 30000);
        ASSERT_NE(main_, nullptr) << "no main window captioned Corvane; the program "
                                  << (program_.Running() ? "runs" : "has ended") << " and shows "
                                  << DescribeTopLevel(program_.Pid()) << " "
                                  << DescribeContents(WaitForTopLevel(program_.Pid(), L"Error", 0));
        // The slew port must report listening before any Stellarium client tries to connect to it.
        ASSERT_TRUE(WaitUntil([&] { return HasStatusLine(main_, L"Socket: Listening for slew..."); }, 10000))
            << "the slew port does not listen";
    }

    void ConnectMount() {
        ASSERT_TRUE(SelectAndConnectMount(main_)) << "the simulator could not be chosen and connected";
    }

    // Each client lives on the heap inside clients_, so the returned reference stays valid when
    // more clients are added. A failed connection is only an EXPECT, so the test goes on with a
    // client that is not connected.
    StellariumClient& Client(int port) {
        clients_.push_back(std::make_unique<StellariumClient>());
        StellariumClient& c = *clients_.back();
        EXPECT_TRUE(c.Connect(port)) << "nothing listens on port " << port;
        return c;
    }

    // Reads the whole log file again on every call.
    std::vector<SimLogLine> Log() const { return ReadSimLog(simLog_); }

    // The arguments of the first call of method in the simulator's log, waited for.
    bool WaitForCall(const std::string& method, double& ra, double& dec, DWORD timeoutMs = 5000) {
        // Scans the full log on every poll, so the first matching call in the file wins, even when
        // later ones exist. ra and dec hold whatever CallArguments set for the matching line.
        return WaitUntil(
            [&] {
                for (const SimLogLine& l : Log())
                    if (CallArguments(l, method, ra, dec)) return true;
                return false;
            },
            timeoutMs);
    }

    // Only the newest report is checked. A position that was passed between two polls of this wait
    // is missed.
    bool WaitForReport(const StellariumClient& c, const std::function<bool(const Report&)>& wanted,
                       DWORD timeoutMs = 5000) {
        return WaitUntil(
            [&] {
                const auto reports = c.Reports();
                return !reports.empty() && wanted(reports.back());
            },
            timeoutMs);
    }

    // The slewing poll has handed back to the idle poll: no more "is it slewing?" reads while the
    // reports keep coming.
    void ExpectIdlePolling(const StellariumClient& reports) {
        // The slewing poll notices the end at its next tick.
        Sleep(700);
        // The counts taken after the 700 ms pause are the baseline. Over the next 1.6 s no "GET
        // Slewing" line may be added, and at least two more reports must arrive, which is about
        // three idle ticks at 500 ms.
        const int slewingReads = CountLines(Log(), "GET Slewing");
        const size_t before = reports.ReportCount();
        Sleep(1600);
        EXPECT_EQ(CountLines(Log(), "GET Slewing"), slewingReads) << "the slewing poll still runs";
        EXPECT_GE(reports.ReportCount(), before + 2) << "the idle poll goes on reporting";
    }

    // Static members, shared across the suite, that SetUpTestSuite and TearDownTestSuite manage.
    static StellariumFolder stellariumFolder_;
    static ClaimedPorts ports_;
    CorvaneProcess program_;
    HWND main_ = nullptr;
    std::wstring simLog_;
    // unique_ptr keeps each client at a fixed address, which is what makes Client's returned
    // reference safe to hold.
    std::vector<std::unique_ptr<StellariumClient>> clients_;
};

// Out-of-class definitions of the suite's static members.
StellariumFolder CorvaneEndToEnd::stellariumFolder_;
ClaimedPorts CorvaneEndToEnd::ports_;

TEST_F(CorvaneEndToEnd, GotoSlewsTheMountAndTheReportsFollowItToTheTarget) {
    // The simulated mount starts at 2 h and 10 deg, and each slew takes 2000 ms.
    ASSERT_NO_FATAL_FAILURE(StartCorvane({{L"CORVANE_SIM_SLEW_MS", L"2000"},
                                          {L"CORVANE_SIM_RA", L"2"},
                                          {L"CORVANE_SIM_DEC", L"10"}}));
    ASSERT_NO_FATAL_FAILURE(ConnectMount());
    StellariumClient& stellarium = Client(SlewPort());
    // On failure, prints every status line so the actual text can be seen.
    EXPECT_TRUE(WaitUntil([&] { return HasStatusLine(main_, L"Ctrl 8: Slew:   connected to localhost  Port: " +
                                                            std::to_wstring(SlewPort()));
                          },
                          5000))
        << Narrow(StatusLines(main_));

    // At least two reports before the goto, so that the idle position can be checked first.
    ASSERT_TRUE(WaitUntil([&] { return stellarium.ReportCount() >= 2; }, 5000)) << "no position reports while idle";
    for (const Report& r : stellarium.Reports()) {
        EXPECT_TRUE(r.wellFormed);
        EXPECT_TRUE(At(r, 2.0, 10.0)) << r.ra << " h " << r.dec << " deg";
    }

    // Reports from this index onward arrived after the goto was sent.
    const size_t beforeGoto = stellarium.ReportCount();
    ASSERT_TRUE(stellarium.SendGoto(5.5, 20.0));
    double ra = 0, dec = 0;
    ASSERT_TRUE(WaitForCall("SlewToCoordinatesAsync", ra, dec)) << "the goto did not reach the mount";
    // The sent coordinates must reach the mount within 2e-6 in both units.
    EXPECT_NEAR(ra, 5.5, 2e-6);
    EXPECT_NEAR(dec, 20.0, 2e-6);

    ASSERT_TRUE(WaitForReport(stellarium, [](const Report& r) { return At(r, 5.5, 20.0); }, 6000))
        << "the reports never reached the target";
    const auto reports = stellarium.Reports();
    // Only the reports since the goto, to check how the slew moves.
    std::vector<Report> slewing(reports.begin() + static_cast<long>(beforeGoto), reports.end());
    // Counts reports strictly between start and target in both coordinates, with a 1e-3 h margin
    // on RA. A 2 s slew polled every 500 ms gives about three such reports, and the test needs
    // two.
    const long midway = std::count_if(slewing.begin(), slewing.end(), [](const Report& r) {
        return r.ra > 2.0 + 1e-3 && r.ra < 5.5 - 1e-3 && r.dec > 10.0 && r.dec < 20.0;
    });
    EXPECT_GE(midway, 2) << "the reports follow the slew on its way";
    // The target RA is above the start, so RA may never fall by more than the tolerance during the
    // slew.
    for (size_t i = 1; i < slewing.size(); ++i) EXPECT_GE(slewing[i].ra, slewing[i - 1].ra - kRaTolerance);
    // The median covers all reports, the idle ones before the goto included.
    const double median = MedianIntervalMs(reports);
    EXPECT_GT(median, 250) << "a report every poll interval (500 ms), not more often";
    EXPECT_LT(median, 1000) << "a report every poll interval (500 ms)";

    EXPECT_GE(CountLines(Log(), "GET Slewing"), 2) << "the slewing poll asks whether the mount still slews";
    ExpectIdlePolling(stellarium);
    EXPECT_TRUE(At(stellarium.Reports().back(), 5.5, 20.0)) << "the position settles on the target";
    // Exactly one slew call, however many polls ran.
    EXPECT_EQ(CountLines(Log(), "CALL SlewToCoordinatesAsync"), 1);
}

TEST_F(CorvaneEndToEnd, GotoOnTheSyncPortSyncsTheMountAfterSwitchingTrackingOn) {
    // No slew time is set here; a sync is not meant to move the mount.
    ASSERT_NO_FATAL_FAILURE(StartCorvane({{L"CORVANE_SIM_RA", L"3"}, {L"CORVANE_SIM_DEC", L"15"}}));
    ASSERT_NO_FATAL_FAILURE(ConnectMount());
    StellariumClient& reports = Client(SlewPort());
    StellariumClient& sync = Client(SyncPort());
    // The starting position must be reported before the sync, so a later report at the sync target
    // shows the change.
    ASSERT_TRUE(WaitForReport(reports, [](const Report& r) { return At(r, 3.0, 15.0); }));

    // A goto message sent to the sync port, not the slew port.
    ASSERT_TRUE(sync.SendGoto(12.25, -30.5));
    double ra = 0, dec = 0;
    ASSERT_TRUE(WaitForCall("SyncToCoordinates", ra, dec)) << "the sync did not reach the mount";
    EXPECT_NEAR(ra, 12.25, 2e-6);
    EXPECT_NEAR(dec, -30.5, 2e-6);
    EXPECT_TRUE(WaitForReport(reports, [](const Report& r) { return At(r, 12.25, -30.5); }, 3000))
        << "the reports show the synced position";

    // One snapshot, so both positions come from the same log.
    const auto log = Log();
    // Returns the index of the first line that starts with text, or log.size() when there is none.
    // A missing "PUT Tracking true" line therefore fails the ordering check below.
    auto index = [&](const std::string& text) {
        return std::find_if(log.begin(), log.end(), [&](const SimLogLine& l) { return l.text.rfind(text, 0) == 0; }) -
               log.begin();
    };
    // The order is checked by line position in the simulator's log.
    EXPECT_LT(index("PUT Tracking true"), index("CALL SyncToCoordinates")) << "tracking is switched on first";
    // A sync must never start a slew.
    EXPECT_EQ(CountLines(log, "CALL SlewToCoordinatesAsync"), 0) << "a sync never slews";
}

TEST_F(CorvaneEndToEnd, DataOnTheCancelPortAbortsARunningSlew) {
    // A 30 s slew is sure to still be running when the cancel arrives.
    ASSERT_NO_FATAL_FAILURE(StartCorvane({{L"CORVANE_SIM_SLEW_MS", L"30000"},
                                          {L"CORVANE_SIM_RA", L"1"},
                                          {L"CORVANE_SIM_DEC", L"0"}}));
    ASSERT_NO_FATAL_FAILURE(ConnectMount());
    StellariumClient& stellarium = Client(SlewPort());
    StellariumClient& cancel = Client(CancelPort());

    ASSERT_TRUE(stellarium.SendGoto(13.0, 45.0));
    double ra = 0, dec = 0;
    ASSERT_TRUE(WaitForCall("SlewToCoordinatesAsync", ra, dec));
    // The reports have left 1 h, so the mount is moving before the cancel is sent.
    ASSERT_TRUE(WaitForReport(stellarium, [](const Report& r) { return r.ra > 1.0 + 1e-3; }))
        << "the slew is under way";

    // Any data on the cancel port triggers the abort; the byte itself does not matter.
    ASSERT_TRUE(cancel.Send("x"));
    EXPECT_TRUE(WaitUntil([&] { return CountLines(Log(), "CALL AbortSlew") == 1; }, 5000))
        << "the slew was not aborted";
    // The abort also opens exactly one "Scope Slew Cancel" window, which the test closes before
    // going on.
    ASSERT_NE(WaitForTopLevel(program_.Pid(), L"Scope Slew Cancel", 5000), nullptr) << "no cancel message";
    EXPECT_EQ(CountTopLevel(program_.Pid(), L"Scope Slew Cancel"), 1);
    CloseTopLevel(program_.Pid(), L"Scope Slew Cancel");
    EXPECT_TRUE(WaitUntil([&] { return CountTopLevel(program_.Pid(), L"Scope Slew Cancel") == 0; }, 3000));

    ExpectIdlePolling(stellarium);
    const auto reports = stellarium.Reports();
    ASSERT_GE(reports.size(), 2u);
    const Report& last = reports.back();
    // The last two reports match within tolerance: the mount has stopped.
    EXPECT_TRUE(At(reports[reports.size() - 2], last.ra, last.dec)) << "the mount stands still";
    EXPECT_GT(last.ra, 1.0);
    // It stopped between the start and the target, not at the target.
    EXPECT_LT(last.ra, 13.0 - 1e-3) << "stopped on the way, not at the target";
}

TEST_F(CorvaneEndToEnd, GotoWithoutAConnectedMountShowsOneMessageAndDropsWhatArrivesMeanwhile) {
    // No extra simulator settings; the mount will not be connected.
    ASSERT_NO_FATAL_FAILURE(StartCorvane({}));
    // The user chose the mount but did not connect it.
    ASSERT_TRUE(Click(FindChildByText(main_, L"Select mount")));
    ASSERT_TRUE(WaitUntil([&] { return FindChildByText(main_, L"Corvane.SimTelescope") != nullptr; }, 10000));
    ASSERT_TRUE(WaitUntil([&] { return StatusLineStartingWith(main_, L"Scope:") == L"Scope: NOT connected"; }, 5000));
    // The log length now is the baseline; nothing sent afterwards may add a line.
    const size_t logLines = Log().size();

    StellariumClient& slew = Client(SlewPort());
    StellariumClient& sync = Client(SyncPort());
    StellariumClient& cancel = Client(CancelPort());
    const DWORD pid = program_.Pid();
    const std::wstring title = L"No Telescope connected";

    ASSERT_TRUE(slew.SendGoto(6.0, 30.0));
    ASSERT_NE(WaitForTopLevel(pid, title, 5000), nullptr) << "no message about the missing mount";
    // Everything that arrives while the message is open is read and dropped: no second box.
    for (int i = 0; i < 2; ++i) {
        EXPECT_TRUE(slew.SendGoto(7.0 + i, 31.0));
        Sleep(60);
    }
    EXPECT_TRUE(sync.SendGoto(8.0, 32.0));
    EXPECT_TRUE(cancel.Send("x"));
    // Gives any second message box 600 ms to appear.
    Sleep(600);
    EXPECT_EQ(CountTopLevel(pid, title), 1);
    CloseTopLevel(pid, title);
    ASSERT_TRUE(WaitUntil([&] { return CountTopLevel(pid, title) == 0; }, 3000));
    // Another 800 ms after closing, in case dropped input is handled late.
    Sleep(800);
    EXPECT_EQ(CountTopLevel(pid, title), 0) << "nothing dropped meanwhile comes back later";

    // Once the message is closed, the next goto is handled (and refused) again.
    ASSERT_TRUE(sync.SendGoto(9.0, 33.0));
    EXPECT_NE(WaitForTopLevel(pid, title, 5000), nullptr) << "the busy state outlived the message";
    EXPECT_EQ(CountTopLevel(pid, title), 1);
    CloseTopLevel(pid, title);

    // None of the gotos, syncs or cancels reached the simulator.
    EXPECT_EQ(Log().size(), logLines) << "nothing reached the simulator";
}

}  // namespace

namespace {

// The interval between the reports that arrived after the given one.
double MedianIntervalAfter(const std::vector<Report>& reports, size_t first) {
    // A start index past the end gives 0, the same as too few reports.
    if (first >= reports.size()) return 0;
    // The median of the reports from index first onward.
    return MedianIntervalMs(std::vector<Report>(reports.begin() + static_cast<long>(first), reports.end()));
}

// Keeps the last visible Edit found among the dialog's descendants. It sets the Edit's text with
// WM_SETTEXT and then clicks OK.
void TypeAndPressOk(HWND dialog, const wchar_t* text) {
    HWND edit = nullptr;
    for (HWND h : Descendants(dialog))
        if (_wcsicmp(ClassOf(h).c_str(), L"Edit") == 0 && IsWindowVisible(h)) edit = h;
    ASSERT_NE(edit, nullptr) << DescribeContents(dialog);
    SendMessageW(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text));
    ASSERT_TRUE(Click(FindChildByText(dialog, L"OK"))) << DescribeContents(dialog);
}

}  // namespace

// Changes the poll rate in the dialog, measures the new report spacing, then exits through the
// confirmations and checks the saved settings file.
TEST_F(CorvaneEndToEnd, SetPollRateSpacesTheReportsAndIsSavedByTheConfirmedClose) {
    ASSERT_NO_FATAL_FAILURE(StartCorvane({}));
    ASSERT_NO_FATAL_FAILURE(ConnectMount());
    StellariumClient& stellarium = Client(SlewPort());
    ASSERT_TRUE(WaitUntil([&] { return stellarium.ReportCount() >= 2; }, 5000)) << "no position reports while idle";

    // Opens the poll-interval dialog through its menu command.
    ASSERT_TRUE(RunMenuCommand(main_, SetPollRate1));
    const HWND dialog = WaitForTopLevel(program_.Pid(), L"Telescope Poll Interval", 10000);
    ASSERT_NE(dialog, nullptr) << DescribeTopLevel(program_.Pid());
    // 2.06 lies outside the 0.5 to 2 range and must be refused.
    ASSERT_NO_FATAL_FAILURE(TypeAndPressOk(dialog, L"2.06"));
    const HWND bounds = WaitForTopLevel(program_.Pid(), L"Value Error", 10000);
    ASSERT_NE(bounds, nullptr) << "2.06 was not refused";
    EXPECT_NE(DescribeContents(bounds).find("Value must be between 0.5 and 2 inclusive."), std::string::npos)
        << DescribeContents(bounds);
    // Continue closes the value error, and the poll dialog must stay open for another try.
    ASSERT_TRUE(Click(FindChildByText(bounds, L"Continue")));
    ASSERT_TRUE(WaitUntil([&] { return !IsWindow(bounds) || !IsWindowVisible(bounds); }, 5000));
    EXPECT_TRUE(IsWindowVisible(dialog)) << "the dialog closed on a refused value";

    ASSERT_NO_FATAL_FAILURE(TypeAndPressOk(dialog, L"1.5"));
    ASSERT_TRUE(WaitUntil([&] { return !IsWindow(dialog) || !IsWindowVisible(dialog); }, 5000));
    // The +1 skips one report, which may come at the old interval.
    const size_t from = stellarium.ReportCount() + 1;  // the first report after the change may come early
    // 6.5 s at 1.5 s gives about four reports, enough for a median of their gaps.
    Sleep(6500);
    const double median = MedianIntervalAfter(stellarium.Reports(), from);
    // Accepts 1300 to 1700 ms around the 1500 ms now set.
    EXPECT_GT(median, 1300) << "reports about 1.5 s apart";
    EXPECT_LT(median, 1700) << "reports about 1.5 s apart";

    ASSERT_TRUE(RunMenuCommand(main_, mnuExit));
    // Two "Shutdown Corvane" questions in turn, both answered Yes.
    for (int question = 0; question < 2; ++question) {  // the mount is not parked, then the confirmation
        const HWND message = WaitForTopLevel(program_.Pid(), L"Shutdown Corvane", 10000);
        ASSERT_NE(message, nullptr) << DescribeTopLevel(program_.Pid());
        ASSERT_TRUE(Click(FindChildByText(message, L"&Yes")));
        WaitUntil([&] { return !IsWindow(message) || !IsWindowVisible(message); }, 5000);
    }
    // The program must end within 15 s; its settings file is read only after that.
    ASSERT_EQ(WaitForSingleObject(program_.Handle(), 15000), WAIT_OBJECT_0) << "the program did not end";
    const std::string settings = ReadWholeFile(StellariumFolder::SettingsFile());
    // 1.5 s is stored as 1500 in the [Poll Timer Setting] section, with CRLF line ends.
    EXPECT_NE(settings.find("[Poll Timer Setting]\r\nTimer_Interval=1500"), std::string::npos) << settings;
    // The other tests start from the suite's own settings.
    stellariumFolder_.Prepare(WorkingStateSettings(ports_.Ports()));
}
