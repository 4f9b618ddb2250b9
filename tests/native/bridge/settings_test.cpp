// Port and key settings: the "Use" boxes, the key lists, port changes and the update banner.
#include "BridgeFakes.h"

namespace bridge_test {
namespace {

// With both alternate keys blank, the check reports a conflict as non-empty text and closes the
// slew and sync ports, yet the primary Use box stays checked. The cancel port is left open.
TEST_F(BridgeTest, AnAlternateKeyConflictClosesThePortsAlthoughThePrimaryBoxesStayChecked) {
    f().cmbSlewAltKey.SetText(L"");
    f().cmbSyncAltKey.SetText(L"");
    EXPECT_FALSE(f().Config.CheckAlternateKeysAndUncheckUseIfAConflict().empty());
    EXPECT_TRUE(f().cbUseSlewPrimaryKey.Checked());
    EXPECT_FALSE(f().ServerSocketSlew.Active());
    EXPECT_FALSE(f().ServerSocketSync.Active());
    EXPECT_TRUE(f().ServerSocketCancel.Active());
}

TEST_F(BridgeTest, PrimaryUseBoxOpensAndClosesItsPort) {
    // Commands rows 0 to 2 pair with kDisabled by index. Unchecking a primary box closes its port,
    // drops its client, lowers the flag, shows the update banner and sets the caption and the
    // line. Checking it again reopens the port.
    for (int i = 0; i < 3; ++i) {
        TCommandRow& c = f().Commands[i];
        SCOPED_TRACE(i);
        auto client = Client(c.ServerSocket);
        tk::CheckBox& box = c.cbUsePrimaryKey;
        box.SetChecked(false);
        EXPECT_FALSE(c.ServerSocket.Active());
        EXPECT_FALSE(client->Connected());
        EXPECT_EQ(box.Caption(), L"Don't Use");
        EXPECT_EQ(c.esbarServer.Text(), kDisabled[i]);
        EXPECT_FALSE(f().Bridge.IsStellariumConnected());
        EXPECT_TRUE(f().labUpdateStellariumNeeded.Visible());

        box.SetChecked(true);
        EXPECT_TRUE(c.ServerSocket.Active());
        EXPECT_EQ(box.Caption(), L"Use");
    }
}

// When port 10003 is taken, the open throws ESocketError after the box is already checked. The
// caption and the disabled line are left as they were, because they change only once the port
// opens.
TEST_F(BridgeTest, APortThatCannotBeBoundKeepsTheCaption) {
    f().cbUseSyncPrimaryKey.SetChecked(false);
    sockets.portsTaken.insert(10003);
    EXPECT_THROW(f().cbUseSyncPrimaryKey.SetChecked(true), ESocketError);
    EXPECT_TRUE(f().cbUseSyncPrimaryKey.Checked());
    EXPECT_EQ(f().cbUseSyncPrimaryKey.Caption(), L"Don't Use");
    EXPECT_EQ(f().esbarServerSync.Text(), kDisabled[1]);
}

// Unchecking the alternate box closes the slew port even though the primary box stays checked.
// Rechecking it changes only the caption.
TEST_F(BridgeTest, AlternateUseBoxNeverOpensAPortButUncheckingItCloses) {
    f().cbUseSlewAltKey.SetChecked(false);
    EXPECT_FALSE(f().ServerSocketSlew.Active());
    EXPECT_TRUE(f().cbUseSlewPrimaryKey.Checked());
    EXPECT_EQ(f().cbUseSlewAltKey.Caption(), L"Don't Use");
    EXPECT_EQ(f().esbarServerSlew.Text(), kDisabled[0]);

    f().cbUseSlewAltKey.SetChecked(true);
    EXPECT_FALSE(f().ServerSocketSlew.Active());
    EXPECT_EQ(f().cbUseSlewAltKey.Caption(), L"Use");
}

// An alternate key change shows the banner but keeps the sync port open. A primary key change
// closes only the sync port, sets its disabled line and shows the banner.
TEST_F(BridgeTest, APrimaryKeyChangeClosesItsPortAndAnAlternateKeyChangeNothing) {
    f().cmbSyncAltKey.SetItems({L"Ctrl+F9", L"Ctrl+F10"});
    f().cmbSyncAltKey.UserSelect(1);
    EXPECT_TRUE(f().ServerSocketSync.Active());
    EXPECT_TRUE(f().labUpdateStellariumNeeded.Visible());

    f().labUpdateStellariumNeeded.SetVisible(false);
    f().cmbSyncPrimaryKey.UserSelect(6);
    EXPECT_FALSE(f().ServerSocketSync.Active());
    EXPECT_EQ(f().esbarServerSync.Text(), kDisabled[1]);
    EXPECT_TRUE(f().ServerSocketSlew.Active());
    EXPECT_TRUE(f().ServerSocketCancel.Active());
    EXPECT_TRUE(f().labUpdateStellariumNeeded.Visible());
}

// A port edit is refused with a 400-wide message while either the mount or a client is connected.
// The port stays 10003 and open, and the banner stays hidden. Each pass undoes its connection and
// calls Clear before the next.
TEST_F(BridgeTest, APortChangeIsRefusedWhileAnythingIsConnected) {
    for (bool mount : {false, true}) {
        SCOPED_TRACE(mount ? "mount connected" : "client connected");
        std::shared_ptr<support::FakeClient> client;
        if (mount)
            ConnectMount();
        else
            client = Client(f().ServerSocketCancel);
        f().labUpdateStellariumNeeded.SetVisible(false);
        f().editPortSync.SetValue(f().editPortSync.Value() + 1);

        ASSERT_EQ(messages.shown.size(), 1u);
        EXPECT_EQ(messages.shown[0].msg,
                  L"<font color=black>You must disconnect both mount and Stellarium before changing ports.</font>");
        EXPECT_EQ(messages.shown[0].caption, L"Scope Control Error");
        EXPECT_EQ(messages.shown[0].width, 400);
        EXPECT_EQ(f().ServerSocketSync.Port(), 10003);
        EXPECT_TRUE(f().ServerSocketSync.Active());
        EXPECT_FALSE(f().labUpdateStellariumNeeded.Visible());
        if (client) sockets.Disconnect(*client);
        if (mount) f().cbConnect.SetChecked(false);
        Clear();
    }
}

// With nothing connected, a port edit shows no message and closes all three ports with their
// disabled lines. The port takes the new number, which the next ActivateAllPorts opens on.
TEST_F(BridgeTest, APortChangeClosesAllThreePorts) {
    f().editPortCancel.SetValue(10050);
    EXPECT_TRUE(messages.shown.empty());
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(f().Commands[i].ServerSocket.Active()) << i;
        EXPECT_EQ(f().Commands[i].esbarServer.Text(), kDisabled[i]) << i;
    }
    EXPECT_EQ(f().ServerSocketCancel.Port(), 10050);
    EXPECT_TRUE(f().labUpdateStellariumNeeded.Visible());
    f().Bridge.ActivateAllPorts();
    EXPECT_EQ(sockets.log.back(), L"open ServerSocketCancel 10050");
}

// Each kind of settings change shows the banner, except that it hides the banner when Hide update
// message is checked. The banner starts in the opposite state so that every check proves the
// change acted.
TEST_F(BridgeTest, HideUpdateMessageHidesTheBannerInsteadOfShowingIt) {
    const std::vector<std::pair<const char*, std::function<void()>>> changes = {
        {"equinox", [&] { (f().rbJNOW.Checked() ? f().rbJ2000 : f().rbJNOW).SetChecked(true); }},
        {"primary box", [&] { f().cbUseCancelPrimaryKey.SetChecked(!f().cbUseCancelPrimaryKey.Checked()); }},
        {"alternate box", [&] { f().cbUseSyncAltKey.SetChecked(!f().cbUseSyncAltKey.Checked()); }},
        {"primary key", [&] { f().cmbSlewPrimaryKey.UserSelect(8); }},
        {"alternate key", [&] { f().cmbCancelAltKey.UserType(L"Ctrl+F12"); }},
        {"port", [&] { f().editPortSlew.SetValue(f().editPortSlew.Value() + 1); }},
    };
    for (bool hide : {true, false}) {
        f().mnuHideUpdateMessage.SetChecked(hide);
        for (const auto& change : changes) {
            SCOPED_TRACE(std::string(change.first) + (hide ? ", hidden" : ", shown"));
            f().labUpdateStellariumNeeded.SetVisible(hide);
            change.second();
            EXPECT_EQ(f().labUpdateStellariumNeeded.Visible(), !hide);
        }
    }
}

}  // namespace
}  // namespace bridge_test
