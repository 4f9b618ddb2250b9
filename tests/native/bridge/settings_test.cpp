// Port and key settings: the "Use" boxes, the key lists, port changes, the update banner and the
// three conflict checks.
#include "BridgeFakes.h"

namespace bridge_test {
namespace {

const wchar_t* const kDisabled[3] = {L"Slew control disabled (NOT listening for slew)",
                                     L"Sync control disabled (NOT listening for sync) ",
                                     L"Cancel control disabled (NOT listening for cancel)"};

TEST_F(BridgeTest, ThreeEqualPortsUncheckSlewAndSyncAndListTheValuesAsTheyWere) {
    for (TCommandRow& c : f().Commands) c.editPort.SetValue(10001);
    // Only the cancel port can listen on 10001 while the others are closed.
    f().cbUseCancelPrimaryKey.SetChecked(false);
    f().cbUseCancelPrimaryKey.SetChecked(true);

    const std::wstring msg = f().Config.CheckPortsAndUncheckUseIfAConflict();
    EXPECT_EQ(msg, L"<font color=black>Each port must have a unique number. <br>Currently you have set:  <br>"
                   L"   Slew Port to:   10001<br>   Sync Port to:   10001<br>   Cancel Port to: 10001<br></font>");
    for (int i = 0; i < 2; ++i) {
        EXPECT_FALSE(f().Commands[i].cbUsePrimaryKey.Checked()) << i;
        EXPECT_EQ(f().Commands[i].cbUsePrimaryKey.Caption(), L"Don't Use") << i;
        EXPECT_EQ(f().Commands[i].esbarServer.Text(), kDisabled[i]) << i;
    }
    EXPECT_TRUE(f().cbUseCancelPrimaryKey.Checked());
    EXPECT_TRUE(f().ServerSocketCancel.Active());
}

TEST_F(BridgeTest, ConflictChecks) {
    using Check = std::wstring (TConfigPanel::*)();
    struct Case {
        const char* name;
        Check check;
        bool alternate;  // the values are the alternate key lists and their boxes
        std::wstring values[3];
        bool used[3];
        std::wstring expected;  // empty: no conflict
        bool usedAfter[3];
    };
    const Case cases[] = {
        {"a value shared with an unused command", &TConfigPanel::CheckPrimaryKeysAndUncheckUseIfAConflict, false,
         {L"1", L"1", L"5"}, {true, false, true}, L"", {true, false, true}},
        {"no two equal", &TConfigPanel::CheckPrimaryKeysAndUncheckUseIfAConflict, false,
         {L"1", L"3", L"5"}, {true, true, true}, L"", {true, true, true}},
        {"sync and cancel primary keys", &TConfigPanel::CheckPrimaryKeysAndUncheckUseIfAConflict, false,
         {L"1", L"4", L"4"}, {true, true, true},
         L"<font color=black>Each primary key must have a unique number. <br>Currently you have set: <br>"
         L"   Primary Slew Key to:   1<br>   Primary Sync Key to:   4<br>   Primary Cancel Key to: 4<br></font>",
         {true, false, false}},
        {"only used commands are listed", &TConfigPanel::CheckPrimaryKeysAndUncheckUseIfAConflict, false,
         {L"2", L"7", L"2"}, {true, false, true},
         L"<font color=black>Each primary key must have a unique number. <br>Currently you have set: <br>"
         L"   Primary Slew Key to:   2<br>   Primary Cancel Key to: 2<br></font>",
         {false, false, false}},
        {"empty alternate keys", &TConfigPanel::CheckAlternateKeysAndUncheckUseIfAConflict, true,
         {L"", L"", L"Ctrl+F9"}, {true, true, true},
         L"<font color=black>Each Alternate key must have a unique number. <br>Currently you have set: <br>"
         L"   Alt Slew Key to:   <br>   Alt Sync Key to:   <br>   Alt Cancel Key to: Ctrl+F9<br></font>",
         {false, false, true}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        for (int i = 0; i < 3; ++i) {
            TCommandRow& c = f().Commands[i];
            tk::ComboBox& list = k.alternate ? c.cmbAltKey : c.cmbPrimaryKey;
            list.SetItems({L"1", L"2", L"3", L"4", L"5", L"6", L"7", L"Ctrl+F9"});
            list.SetItemIndex(-1);
            list.SetText(k.values[i]);
            (k.alternate ? c.cbUseAltKey : c.cbUsePrimaryKey).SetChecked(k.used[i]);
        }
        EXPECT_EQ((f().Config.*k.check)(), k.expected);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ((k.alternate ? f().Commands[i].cbUseAltKey : f().Commands[i].cbUsePrimaryKey).Checked(), k.usedAfter[i])
                << i;
    }
}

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
        EXPECT_FALSE(f().Bridge.FIsClientConnected);
        EXPECT_TRUE(f().labUpdateStellariumNeeded.Visible());

        box.SetChecked(true);
        EXPECT_TRUE(c.ServerSocket.Active());
        EXPECT_EQ(box.Caption(), L"Use");
    }
}

TEST_F(BridgeTest, APortThatCannotBeBoundKeepsTheCaption) {
    f().cbUseSyncPrimaryKey.SetChecked(false);
    sockets.portsTaken.insert(10003);
    EXPECT_THROW(f().cbUseSyncPrimaryKey.SetChecked(true), ESocketError);
    EXPECT_TRUE(f().cbUseSyncPrimaryKey.Checked());
    EXPECT_EQ(f().cbUseSyncPrimaryKey.Caption(), L"Don't Use");
    EXPECT_EQ(f().esbarServerSync.Text(), kDisabled[1]);
}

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
