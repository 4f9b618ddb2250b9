// Connecting and choosing the mount, and the two poll timers that report its position.
#include "BridgeFakes.h"

namespace bridge_test {
namespace {

// Exact text of the box shown when a position report cannot be delivered; the tests compare
// against it character for character.
const std::wstring kRestartText =
    L"Restart of Stellarium required... \nThis situation sometimes requires you to delete all ini files \n and "
    L"reset all options.";

bool Contains(const Journal& j, const std::wstring& line) {
    return std::find(j.begin(), j.end(), line) != j.end();
}

// Gives the position of the first matching line, or the journal's size when there is none, so an
// order check against an absent line compares with the end.
size_t IndexOf(const Journal& j, const std::wstring& line) {
    return static_cast<size_t>(std::find(j.begin(), j.end(), line) - j.begin());
}

// With no driver id the box is unchecked again at once, and neither the driver nor any dialog is
// touched.
TEST_F(BridgeTest, ConnectWithoutADriverIdUnchecksAtOnce) {
    f().edtMountID.SetText(L"");
    f().cbConnect.SetChecked(true);
    EXPECT_FALSE(f().cbConnect.Checked());
    EXPECT_TRUE(journal.empty());
    EXPECT_TRUE(messages.shown.empty());
}

// Timer1 is switched off before connecting and Timer2 on before disconnecting. The checks then
// show that connecting enables Timer1 but not Timer2, and that disconnecting leaves both off. The
// cursor hook records the hourglass shown around the connect.
TEST_F(BridgeTest, ConnectAndDisconnectThroughTheBox) {
    std::vector<tk::Application::Cursor> cursors;
    tk::Application::Instance().onCursorChange = [&](tk::Application::Cursor c) { cursors.push_back(c); };
    f().Timer1.SetEnabled(false);
    f().cbConnect.SetChecked(true);
    tk::Application::Instance().onCursorChange = nullptr;

    EXPECT_TRUE(scope().Bool(L"Connected"));
    EXPECT_EQ(f().esbarScope.Text(), L"Scope: connected");
    EXPECT_TRUE(f().Timer1.Enabled());
    EXPECT_FALSE(f().Timer2.Enabled());
    EXPECT_EQ(cursors, (std::vector<tk::Application::Cursor>{tk::Application::Cursor::HourGlass,
                                                              tk::Application::Cursor::Default}));
    EXPECT_TRUE(messages.shown.empty());

    f().Timer2.SetEnabled(true);
    f().cbConnect.SetChecked(false);
    EXPECT_FALSE(scope().Bool(L"Connected"));
    ASSERT_EQ(messages.shown.size(), 1u);
    const MsgDlgRequest& m = messages.shown[0];
    EXPECT_EQ(m.caption, L"Disconnect Mount");
    EXPECT_EQ(m.width, 500);
    EXPECT_EQ(m.msg, L"<font color=black>Corvane  should have disconnected from your mount.  It is essential that you "
                     L"make sure that your mount is not tracking or slewing.</font>");
    EXPECT_EQ(m.options, dlBUTTON_OK);
    EXPECT_EQ(m.frmBackground, 0x123456);
    EXPECT_EQ(m.btnFont, 0x0000FF);
    EXPECT_EQ(f().esbarScope.Text(), L"Scope: NOT connected");
    EXPECT_FALSE(f().Timer1.Enabled());
    EXPECT_FALSE(f().Timer2.Enabled());
}

// The refused PUT Connected puts its error text in a platform message. The disconnect dialog still
// runs, and the box, status bar and Timer1 end in the disconnected state.
TEST_F(BridgeTest, ARefusedConnectionEndsDisconnected) {
    scope().Fail(L"PUT Connected true", EOleException(L"Mount refused to connect"));
    f().cbConnect.SetChecked(true);
    EXPECT_EQ(platform.shownMessages, std::vector<std::wstring>{L"Mount refused to connect"});
    EXPECT_EQ(messages.Captions(), std::vector<std::wstring>{L"Disconnect Mount"});
    EXPECT_FALSE(f().cbConnect.Checked());
    EXPECT_EQ(f().esbarScope.Text(), L"Scope: NOT connected");
    EXPECT_FALSE(f().Timer1.Enabled());
}

TEST_F(BridgeTest, ConnectingMinimisesTheDriverWindowAndUnparksOnlyAMountThatDoesNotTrack) {
    // Each pass unchecks first so the connect below starts fresh, and Clear empties the journal so
    // only that connect's calls are checked.
    for (bool tracking : {false, true}) {
        SCOPED_TRACE(tracking ? "tracking" : "not tracking");
        f().cbConnect.SetChecked(false);
        f().mnuMinimizeMountDriverWindowonConnect.SetChecked(true);
        scope().props[L"Tracking"] = tracking;
        Clear();
        f().cbConnect.SetChecked(true);
        const std::wstring minimise = L"SHOWWINDOW " + std::to_wstring(kDriverWindow) + L" 7";
        ASSERT_TRUE(Contains(journal, minimise));
        EXPECT_EQ(Contains(journal, L"CALL unpark"), !tracking);
        if (!tracking) {
            // The driver window is minimised before the unpark call.
            EXPECT_LT(IndexOf(journal, minimise), IndexOf(journal, L"CALL unpark"));
        }
    }

    // With the menu option off, a non-tracking mount is neither minimised nor unparked.
    f().cbConnect.SetChecked(false);
    f().mnuMinimizeMountDriverWindowonConnect.SetChecked(false);
    scope().props[L"Tracking"] = false;
    Clear();
    f().cbConnect.SetChecked(true);
    EXPECT_FALSE(Contains(journal, L"CALL unpark"));
    EXPECT_FALSE(Contains(journal, L"SHOWWINDOW " + std::to_wstring(kDriverWindow) + L" 7"));
}

// Three cases: a different mount cannot be chosen while one is connected, a failure to create the
// chooser shows the ASCOM error, and an empty choice clears the id.
TEST_F(BridgeTest, SelectMount) {
    ConnectMount();
    chooser.results[L"Choose"] = std::wstring(L"Other.Telescope");
    f().btnSelectMount.Click();
    EXPECT_EQ(messages.Captions(), std::vector<std::wstring>{L"Mount Selection Error"});
    EXPECT_EQ(messages.shown[0].width, 320);
    EXPECT_EQ(messages.shown[0].msg,
              L"<font color=black>You must disconnect the existing mount before selecting a different mount.</font>");
    EXPECT_EQ(f().edtMountID.Text(), kDriverId);

    f().cbConnect.SetChecked(false);
    Clear();
    factory.FailCreate(L"DriverHelper.Chooser", EOleSysError(L"Invalid class string"));
    f().btnSelectMount.Click();
    EXPECT_EQ(messages.Captions(), std::vector<std::wstring>{L"ASCOM Error"});
    EXPECT_EQ(messages.shown[0].msg, L"<font color=black>Error - unable to initialize the ASCOM interface. Please check "
                                     L"that the ASCOM drivers are properly installed.</font>");
    EXPECT_EQ(f().edtMountID.Text(), kDriverId);

    factory.failCreate.clear();
    chooser.results[L"Choose"] = std::wstring();
    // The status bar is emptied so the check below shows that the empty choice writes it.
    f().esbarScope.SetText(L"");
    f().btnSelectMount.Click();
    EXPECT_EQ(f().edtMountID.Text(), L"");
    EXPECT_EQ(f().esbarScope.Text(), L"Scope: NOT connected");
    EXPECT_TRUE(Contains(journal, L"MESSAGEDLG No telescope selected!"));
}

TEST_F(BridgeTest, TicksDoNothingWithoutAClientOrWithoutTheMount) {
    // First pass: mount connected but no slew client. Second pass: a slew client but no mount.
    // Either way a tick reads no position, sends nothing, shows nothing and leaves both timers on.
    for (bool withClient : {false, true}) {
        SCOPED_TRACE(withClient ? "client, no mount" : "mount, no client");
        f().cbConnect.SetChecked(!withClient);
        std::shared_ptr<support::FakeClient> c = withClient ? Client(f().ServerSocketSlew) : nullptr;
        Clear();
        f().Timer1.SetEnabled(true);
        f().Timer2.SetEnabled(true);
        f().Timer1.Tick();
        f().Timer2.Tick();
        EXPECT_TRUE(f().Timer1.Enabled());
        EXPECT_TRUE(f().Timer2.Enabled());
        EXPECT_FALSE(Contains(journal, L"GET Declination"));
        EXPECT_TRUE(platform.shownMessages.empty());
        if (c) {
            EXPECT_TRUE(c->sends.empty());
        }
    }
}

// The sync client is passed over, and of the two slew clients only the first gets the report. The
// expected bytes are the 24-byte report: length 0x18, time and status zero, 12 hours encoded as
// 2^31 (00 00 00 80, low byte first) and 90 degrees as 2^30 (00 00 00 40).
TEST_F(BridgeTest, AReportGoesToTheFirstSlewClientWhicheverPortRaisedTheFlag) {
    ConnectMount();
    auto sync = Client(f().ServerSocketSync);
    auto first = Client(f().ServerSocketSlew);
    auto second = Client(f().ServerSocketSlew);
    scope().props[L"RightAscension"] = 12.0;
    scope().props[L"Declination"] = 90.0;
    f().Timer1.Tick();

    ASSERT_EQ(first->sends.size(), 1u);
    const std::string expected("\x18\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x80\x00\x00\x00\x40"
                               "\x00\x00\x00\x00",
                               24);
    EXPECT_EQ(first->sends[0], expected);
    EXPECT_TRUE(second->sends.empty());
    EXPECT_TRUE(sync->sends.empty());
    // Declination is read from the driver before right ascension.
    EXPECT_LT(IndexOf(journal, L"GET Declination"), IndexOf(journal, L"GET RightAscension"));
    EXPECT_TRUE(f().Timer1.Enabled());
}

// 200 degrees is beyond the encodable range of plus or minus 180, so the ERangeError leaves Tick.
// The timer stays on and no message is shown.
TEST_F(BridgeTest, AnUnencodablePositionEndsTheTickWithNothingSent) {
    ConnectMount();
    auto c = Client(f().ServerSocketSlew);
    scope().props[L"Declination"] = 200.0;
    EXPECT_THROW(f().Timer1.Tick(), ERangeError);
    EXPECT_TRUE(c->sends.empty());
    EXPECT_TRUE(f().Timer1.Enabled());
    EXPECT_TRUE(platform.shownMessages.empty());
}

// While Slewing is true, Timer2 reports and stays on. The tick that sees it false still reports,
// then switches Timer2 off, turns Timer1 back on and beeps with 0.
TEST_F(BridgeTest, TheSlewingTimerReportsAndHandsBackWithABeepWhenTheSlewEnds) {
    ConnectMount();
    auto c = Client(f().ServerSocketSlew);
    f().Timer1.SetEnabled(false);
    f().Timer2.SetEnabled(true);
    scope().props[L"Slewing"] = true;
    f().Timer2.Tick();
    EXPECT_EQ(c->sends.size(), 1u);
    EXPECT_TRUE(f().Timer2.Enabled());
    EXPECT_FALSE(f().Timer1.Enabled());
    EXPECT_TRUE(platform.beeps.empty());

    scope().props[L"Slewing"] = false;
    f().Timer2.Tick();
    EXPECT_EQ(c->sends.size(), 2u);
    EXPECT_FALSE(f().Timer2.Enabled());
    EXPECT_TRUE(f().Timer1.Enabled());
    EXPECT_EQ(platform.beeps, std::vector<unsigned>{0});
}

// With only a sync client the report has no slew client to go to, and this is handled as a
// failure: the restart text is shown once and both timers end off.
TEST_F(BridgeTest, AReportFailureIsShownOnceAndLeavesBothTimersOff) {
    ConnectMount();
    auto onlySync = Client(f().ServerSocketSync);  // the flag is up, but the slew port has no client
    f().Timer1.SetEnabled(false);
    f().Timer2.SetEnabled(true);
    // The slewing timer keeps ticking while the box is open.
    int ticksWhileOpen = 0;
    // Ticks made while the box is open do not show it a second time, as the single shown message
    // checked below confirms.
    platform.whileShowMessage = [&] {
        for (int i = 0; i < 3; ++i) {
            f().Timer2.Tick();
            ++ticksWhileOpen;
        }
    };
    f().Timer2.Tick();

    EXPECT_EQ(platform.shownMessages, std::vector<std::wstring>{kRestartText});
    EXPECT_EQ(ticksWhileOpen, 3);
    EXPECT_FALSE(f().Timer1.Enabled());
    EXPECT_FALSE(f().Timer2.Enabled());

    // After a dismissed report a later failure is reported again.
    platform.whileShowMessage = nullptr;
    // Once the box is dismissed, the next failure shows it again.
    f().Timer1.SetEnabled(true);
    f().Timer1.Tick();
    EXPECT_EQ(platform.shownMessages.size(), 2u);
    EXPECT_FALSE(f().Timer1.Enabled());
}

// A slew client accepted while the failure box is open receives the reports of both ticks made
// there, and the tick that sees the slew end beeps. Once the box closes, both timers are off even
// though the slew ended while it was open.
TEST_F(BridgeTest, WhileTheReportFailureIsOpenTheSlewingTimerGoesOnReporting) {
    ConnectMount();
    auto onlySync = Client(f().ServerSocketSync);
    f().Timer1.SetEnabled(false);
    f().Timer2.SetEnabled(true);
    scope().props[L"Slewing"] = true;
    std::shared_ptr<support::FakeClient> slew;
    bool slewingTimerRanWhileOpen = false;
    platform.whileShowMessage = [&] {
        // Stellarium's slew client comes back while the box is still open.
        slew = sockets.Accept(f().ServerSocketSlew);
        platform.beeps.clear();
        f().Timer2.Tick();
        slewingTimerRanWhileOpen = f().Timer2.Enabled();
        scope().props[L"Slewing"] = false;
        f().Timer2.Tick();
    };
    f().Timer2.Tick();

    ASSERT_NE(slew, nullptr);
    EXPECT_EQ(slew->sends.size(), 2u) << "each tick while the box is open sends its report";
    EXPECT_TRUE(slewingTimerRanWhileOpen);
    EXPECT_EQ(platform.beeps, std::vector<unsigned>{0}) << "the tick that sees the slew end beeps";
    EXPECT_EQ(platform.shownMessages, std::vector<std::wstring>{kRestartText});
    EXPECT_FALSE(f().Timer1.Enabled());
    EXPECT_FALSE(f().Timer2.Enabled());
}

// A send error is a report failure too: the client is disconnected, a beep with 16 and the restart
// text are given, and both timers end off.
TEST_F(BridgeTest, ASendErrorIsAReportFailure) {
    ConnectMount();
    auto c = Client(f().ServerSocketSlew);
    c->sendError = 10054;
    f().Timer1.Tick();
    EXPECT_EQ(platform.shownMessages, std::vector<std::wstring>{kRestartText});
    EXPECT_EQ(platform.beeps, std::vector<unsigned>{16});
    EXPECT_FALSE(f().Timer1.Enabled());
    EXPECT_FALSE(f().Timer2.Enabled());
    EXPECT_FALSE(c->Connected());
}

// A client that would block loses both reports without any message, and Timer1 keeps running.
TEST_F(BridgeTest, AClientThatDoesNotReadLosesReportsQuietly) {
    ConnectMount();
    auto c = Client(f().ServerSocketSlew);
    c->wouldBlock = true;
    f().Timer1.Tick();
    f().Timer1.Tick();
    EXPECT_TRUE(c->sends.empty());
    EXPECT_TRUE(platform.shownMessages.empty());
    EXPECT_TRUE(f().Timer1.Enabled());
}

}  // namespace
}  // namespace bridge_test
