// The three listening ports: gotos, syncs and cancels as they arrive, clients coming and going,
// client errors, and opening and closing the ports.
#include "BridgeFakes.h"

namespace bridge_test {
namespace {

// Every goto test sends this one packet. The slew and sync journal checks show its two arguments
// reaching the mount as 12 and 45.
const std::string kGoto12h45deg = Goto(0x80000000u, 0x20000000);

// Counts the journal lines that begin with prefix. rfind anchored at position 0 matches only at
// the start, so "CALL S" catches both SlewTo... and SyncTo... calls, and an empty prefix would
// count every line.
size_t Count(const Journal& j, const std::wstring& prefix) {
    return static_cast<size_t>(
        std::count_if(j.begin(), j.end(), [&](const std::wstring& l) { return l.rfind(prefix, 0) == 0; }));
}

// With the mount connected, one whole packet on the slew port makes exactly one asynchronous slew
// call and one beep of type 0. It moves reporting from Timer1 to Timer2, and it leaves nothing
// unread and nothing sent back.
TEST_F(BridgeTest, AGotoOnTheSlewPortSlewsAndHandsTheReportsToTheSlewingTimer) {
    ConnectMount();
    auto c = Client(f().ServerSocketSlew);
    sockets.Receive(*c, kGoto12h45deg);

    EXPECT_EQ(std::count(journal.begin(), journal.end(), L"CALL SlewToCoordinatesAsync 12 45"), 1);
    EXPECT_EQ(platform.beeps, std::vector<unsigned>{0});
    EXPECT_FALSE(f().Timer1.Enabled());
    EXPECT_TRUE(f().Timer2.Enabled());
    EXPECT_TRUE(c->incoming.empty());
    EXPECT_TRUE(c->sends.empty());
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(BridgeTest, AGotoWhileSlewingIsDroppedSilently) {
    ConnectMount();
    auto c = Client(f().ServerSocketSlew);
    // The fake mount's Slewing property makes the bridge ignore the goto: no call, no message and
    // no beep, yet the bytes are still consumed.
    scope().props[L"Slewing"] = true;
    sockets.Receive(*c, kGoto12h45deg);
    EXPECT_EQ(Count(journal, L"CALL SlewTo"), 0u);
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_TRUE(platform.beeps.empty());
    EXPECT_TRUE(c->incoming.empty());
}

// A goto is honoured only when one read holds exactly one packet. Half a packet, the other half,
// two packets together and an empty read each log "Unexpected packet size", four lines in all.
// Timer1 stays on because no slew started.
TEST_F(BridgeTest, GotosSplitOrJoinedAcrossReadsAreLost) {
    ConnectMount();
    auto c = Client(f().ServerSocketSlew);
    sockets.Receive(*c, kGoto12h45deg.substr(0, 12));
    sockets.Receive(*c, kGoto12h45deg.substr(12));
    sockets.Receive(*c, kGoto12h45deg + kGoto12h45deg);
    sockets.Receive(*c, "");

    EXPECT_EQ(Count(journal, L"CALL SlewTo"), 0u);
    EXPECT_EQ(platform.debugLines, std::vector<std::wstring>(4, L"Unexpected packet size"));
    EXPECT_TRUE(c->incoming.empty());
    EXPECT_TRUE(f().Timer1.Enabled());
}

// No mount is needed here. receiveCalls is reset for each size, so each check shows that a single
// Receive empties the client's buffer, from zero bytes up to 64 KiB.
TEST_F(BridgeTest, ReadsOfAnySizeAreDrainedInOneReceive) {
    auto c = Client(f().ServerSocketCancel);
    for (size_t size : {0u, 1u, 20u, 65536u}) {
        c->receiveCalls = 0;
        sockets.Receive(*c, std::string(size, '\x5A'));
        EXPECT_TRUE(c->incoming.empty()) << size;
        EXPECT_EQ(c->receiveCalls, 1) << size;
    }
}

// Without a mount, the first slew goto opens the "No Telescope connected" dialog. While it is open
// the slew port's Tag reads 1, and packets that arrive then on all three ports are read and thrown
// away without a second dialog. The Tag drops back to 0 once the dialog closes, and no window is
// brought to the top.
TEST_F(BridgeTest, WithoutTheMountOneMessageShowsWhileEverythingElseIsDrained) {
    auto slew = Client(f().ServerSocketSlew);
    auto sync = Client(f().ServerSocketSync);
    auto cancel = Client(f().ServerSocketCancel);
    int busyWhileOpen = -1;
    // whileOpen runs while the dialog is showing, so these Receive calls arrive during it as
    // socket events would.
    messages.whileOpen = [&](const MsgDlgRequest&) {
        busyWhileOpen = f().ServerSocketSlew.Tag();
        sockets.Receive(*slew, kGoto12h45deg);
        sockets.Receive(*sync, kGoto12h45deg);
        sockets.Receive(*cancel, "x");
    };
    sockets.Receive(*slew, kGoto12h45deg);

    ASSERT_EQ(messages.shown.size(), 1u);
    const MsgDlgRequest& m = messages.shown[0];
    EXPECT_EQ(m.caption, L"No Telescope connected");
    EXPECT_EQ(m.width, 400);
    EXPECT_EQ(m.msg, L"<font color=black>No connection to telescope -- check:<br>- Scope is powered on and cables are "
                     L"hooked up.<br>- Scope driver has been selected.<br>- \"Connect\" option is checked.<br>Scope "
                     L"Control Error</font>");
    EXPECT_EQ(busyWhileOpen, 1);
    EXPECT_EQ(f().ServerSocketSlew.Tag(), 0);
    for (auto* c : {slew.get(), sync.get(), cancel.get()}) EXPECT_TRUE(c->incoming.empty());
    EXPECT_EQ(Count(journal, L"TOP"), 0u);
}

// The busy Tag is lowered even when showing the dialog throws, and the exception still reaches the
// caller.
TEST_F(BridgeTest, TheBusyFlagIsLoweredWhenTheMessageFails) {
    auto slew = Client(f().ServerSocketSlew);
    messages.whileOpen = [](const MsgDlgRequest&) { throw EInvalidOperation(L"Cannot make a visible window modal"); };
    EXPECT_THROW(sockets.Receive(*slew, kGoto12h45deg), EInvalidOperation);
    EXPECT_EQ(f().ServerSocketSlew.Tag(), 0);
}

// Each goto on a port whose mount lacks the matching capability shows its own 320-wide message,
// two messages for two gotos, and no slew or sync call is made. The two captions differ only in
// the case of "control".
TEST_F(BridgeTest, AMountWithoutTheFeatureIsReportedOnEachGoto) {
    struct Case {
        tk::ServerSocket TformMain::*port;
        const wchar_t* feature;  // the mount's property that says it can
        std::wstring text, caption;
    };
    const Case cases[] = {
        {&TformMain::ServerSocketSlew, L"CanSlewAsync",
         L"Your mount reports that it is unable to use the slew feature.", L"Scope control Error"},
        {&TformMain::ServerSocketSync, L"CanSync",
         L"Your mount reports that it is unable to use the sync feature.", L"Scope Control Error"},
    };
    ConnectMount();
    for (const Case& k : cases) {
        SCOPED_TRACE(WideToUtf8(k.caption));
        // Both capabilities are set true first, so the feature cleared in the previous case does
        // not carry over.
        scope().props[L"CanSlewAsync"] = scope().props[L"CanSync"] = true;
        scope().props[k.feature] = false;
        auto c = Client(f().*k.port);
        sockets.Receive(*c, kGoto12h45deg);
        sockets.Receive(*c, kGoto12h45deg);
        ASSERT_EQ(messages.shown.size(), 2u);
        EXPECT_EQ(messages.shown[0].msg, L"<font color=black>" + k.text + L"</font>");
        EXPECT_EQ(messages.shown[0].caption, k.caption);
        EXPECT_EQ(messages.shown[0].width, 320);
        EXPECT_EQ(Count(journal, L"CALL S"), 0u);
    }
}

// The sync port syncs once and writes a SYNC trace line with the coordinates in 12:00:00 and
// 45°00:00 form. It beeps type 0 and leaves Timer1 on and Timer2 off, unlike the slew path.
TEST_F(BridgeTest, AGotoOnTheSyncPortSyncsAndTracesWithoutTouchingTheTimers) {
    ConnectMount();
    auto c = Client(f().ServerSocketSync);
    sockets.Receive(*c, kGoto12h45deg);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), L"CALL SyncToCoordinates 12 45"), 1);
    EXPECT_EQ(platform.debugLines, std::vector<std::wstring>{L"SYNC: 12:00:00 45\u00B000:00"});
    EXPECT_EQ(platform.beeps, std::vector<unsigned>{0});
    EXPECT_TRUE(f().Timer1.Enabled());
    EXPECT_FALSE(f().Timer2.Enabled());
    EXPECT_TRUE(c->sends.empty());
}

// A cancel acts only with the mount checked, CanSlewAsync true and the slew port not busy. If the
// mount is then slewing, it beeps, aborts and warns before raising the Stellarium window; if not,
// only the window steps run. Every other case does nothing visible.
TEST_F(BridgeTest, Cancels) {
    const std::wstring top = L"TOP " + std::to_wstring(kStellariumWindow);
    struct Case {
        const char* name;
        bool mount, canSlewAsync, slewing, busy;
        std::vector<std::wstring> expected;
    };
    const Case cases[] = {
        {"slewing", true, true, true, false,
         {L"BEEP 0", L"CALL AbortSlew", L"MSG Scope Slew Cancel", top, L"SHOWWINDOW 100 3", L"SHOWWINDOW 100 1"}},
        {"not slewing", true, true, false, false, {top, L"SHOWWINDOW 100 3", L"SHOWWINDOW 100 1"}},
        {"no mount", false, true, true, false, {}},
        {"cannot slew", true, false, true, false, {}},
        {"busy", true, true, true, true, {}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        f().cbConnect.SetChecked(k.mount);
        auto c = Client(f().ServerSocketCancel);
        scope().props[L"CanSlewAsync"] = k.canSlewAsync;
        scope().props[L"Slewing"] = k.slewing;
        // The slew port's Tag serves as the busy flag. It is lowered again right after the read so
        // that later cases start idle.
        f().ServerSocketSlew.SetTag(k.busy ? 1 : 0);
        // Several cancel packets read together count once.
        sockets.Receive(*c, "cancel" + kGoto12h45deg + kGoto12h45deg);
        f().ServerSocketSlew.SetTag(0);

        // Property reads, the lines beginning "GET ", vary with the case, so they are dropped.
        // Only calls, beeps, messages and window steps are compared, in order.
        Journal outside;
        for (const std::wstring& l : journal)
            if (l.rfind(L"GET ", 0) != 0) outside.push_back(l);
        EXPECT_EQ(outside, k.expected);
        EXPECT_TRUE(c->incoming.empty());
        // The warning is checked only where AbortSlew ran, that is, when the mount was slewing and
        // the cancel was acted on.
        if (k.slewing && !k.expected.empty()) {
            EXPECT_EQ(messages.shown[0].msg,
                      L"<font color=black>Be sure to verify that the mount slew has actually stopped.</font>");
            EXPECT_EQ(messages.shown[0].width, 400);
        }
    }
}

TEST_F(BridgeTest, AcceptShowsTheKeyAddressAndPort) {
    struct Case {
        tk::ServerSocket TformMain::*port;
        tk::StatusLine TformMain::*line;
        std::wstring address, text;
    };
    const Case cases[] = {
        {&TformMain::ServerSocketSlew, &TformMain::esbarServerSlew, L"127.0.0.1",
         L"Ctrl 1: Slew:   connected to localhost  Port: 10001"},
        {&TformMain::ServerSocketSync, &TformMain::esbarServerSync, L"192.168.1.20",
         L"Ctrl 3: Sync:   connected to 192.168.1.20  Port: 10003"},
        {&TformMain::ServerSocketCancel, &TformMain::esbarServerCancel, L"127.0.0.1",
         L"Ctrl 5: Cancel: connected to localhost  Port: 10005"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(WideToUtf8(k.text));
        f().Bridge.TestSeam().FIsClientConnected = false;
        platform.beeps.clear();
        sockets.Accept(f().*k.port, k.address);
        EXPECT_EQ((f().*k.line).Text(), k.text);
        EXPECT_TRUE(f().Bridge.IsStellariumConnected());
        EXPECT_EQ(platform.beeps, std::vector<unsigned>{0});
    }
}

// Losing any one client, here the cancel one, lowers the connected flag and puts all three lines
// back to waiting, while the slew client stays connected.
TEST_F(BridgeTest, AnyClientLeavingSetsAllThreeWaitingTextsAndClearsTheFlag) {
    auto slew = Client(f().ServerSocketSlew);
    auto cancel = Client(f().ServerSocketCancel);
    sockets.Disconnect(*cancel);
    EXPECT_FALSE(f().Bridge.IsStellariumConnected());
    EXPECT_EQ(f().esbarServerSlew.Text(), L"Socket: waiting for slew connection...");
    EXPECT_EQ(f().esbarServerSync.Text(), L"Socket: waiting for synch connection...");
    EXPECT_EQ(f().esbarServerCancel.Text(), L"Socket: waiting for cancel connection...");
    EXPECT_TRUE(slew->Connected());

    // Reports stop until a client connects again.
    ConnectMount();
    // With the flag down, a Timer1 tick sends the slew client nothing, even though the mount is
    // connected.
    f().Timer1.Tick();
    EXPECT_TRUE(slew->sends.empty());
}

// A disconnect error with code 10054 on one slew client closes the slew port and reopens it on
// 10001, dropping its other client. It also resets the waiting texts, lowers the flag and beeps
// type 16. A receive error is instead raised as ESocketError and leaves alone the beeps, the sync
// client and the flag that client raised.
TEST_F(BridgeTest, AResetRestartsThePortWhileOtherErrorsAreRaised) {
    auto first = Client(f().ServerSocketSlew);
    auto second = Client(f().ServerSocketSlew);
    sockets.log.clear();
    sockets.Error(*first, tk::TErrorEvent::eeDisconnect, 10054);
    EXPECT_EQ(sockets.log, (std::vector<std::wstring>{L"close ServerSocketSlew", L"open ServerSocketSlew 10001"}));
    EXPECT_TRUE(f().ServerSocketSlew.Active());
    EXPECT_FALSE(second->Connected());
    EXPECT_EQ(f().esbarServerSync.Text(), L"Socket: waiting for synch connection...");
    EXPECT_FALSE(f().Bridge.IsStellariumConnected());
    EXPECT_EQ(platform.beeps, std::vector<unsigned>{16});

    auto sync = Client(f().ServerSocketSync);
    try {
        sockets.Error(*sync, tk::TErrorEvent::eeReceive, 10053);
        FAIL() << "the error was not raised";
    } catch (const ESocketError& e) {
        EXPECT_EQ(e.Message(), L"Asynchronous socket error 10053");
    }
    EXPECT_EQ(platform.beeps, std::vector<unsigned>{16});
    EXPECT_TRUE(sync->Connected());
    EXPECT_TRUE(f().Bridge.IsStellariumConnected());
}

// Deactivating the sync port closes it and drops its client, and the flag falls. The slew line
// keeping its text shows that the disconnect handler, which rewrites all three lines, did not run.
TEST_F(BridgeTest, DeactivatingAPortDropsItsClientsWithoutADisconnect) {
    auto slew = Client(f().ServerSocketSlew);
    auto sync = Client(f().ServerSocketSync);
    const std::wstring slewLine = f().esbarServerSlew.Text();
    f().Bridge.DeactivateSyncPort();
    EXPECT_FALSE(sync->Connected());
    EXPECT_TRUE(slew->Connected());
    EXPECT_FALSE(f().ServerSocketSync.Active());
    EXPECT_EQ(f().esbarServerSync.Text(), L"Sync control disabled (NOT listening for sync) ");
    EXPECT_EQ(f().esbarServerSlew.Text(), slewLine);
    EXPECT_FALSE(f().Bridge.IsStellariumConnected());
}

// ActivateAllPorts opens each port whose primary Use box is checked, here reopening the
// deactivated slew port. It gives an unchecked port its disabled text without opening it.
TEST_F(BridgeTest, ActivateAllPortsOpensOnlyUsedPortsAndClosesNone) {
    f().cbUseCancelPrimaryKey.SetChecked(false);
    f().Bridge.DeactivateSlewPort();
    f().Bridge.ActivateAllPorts();
    EXPECT_TRUE(f().ServerSocketSlew.Active());
    EXPECT_TRUE(f().ServerSocketSync.Active());
    EXPECT_FALSE(f().ServerSocketCancel.Active());
    EXPECT_EQ(f().esbarServerSlew.Text(), L"Socket: Listening for slew...");
    EXPECT_EQ(f().esbarServerSync.Text(), L"Socket: Listening for sync...");
    EXPECT_EQ(f().esbarServerCancel.Text(), L"Cancel control disabled (NOT listening for cancel)");

    // A port that already listens keeps its clients; only its line changes.
    auto sync = Client(f().ServerSocketSync);
    // A second call leaves the sync port, which already listens, open, so its client survives.
    f().Bridge.ActivateAllPorts();
    EXPECT_TRUE(sync->Connected());
    EXPECT_EQ(f().esbarServerSync.Text(), L"Socket: Listening for sync...");
}

}  // namespace
}  // namespace bridge_test
