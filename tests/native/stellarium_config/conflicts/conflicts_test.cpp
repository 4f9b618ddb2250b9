// The three conflict checks (ports, primary keys, alternate keys) with the main window built
// headless.
#include "native/bridge/BridgeFakes.h"

namespace bridge_test {
namespace {

// Drives the config panel's three conflict checks on the fake main window. Each test writes values
// into the three command rows (slew, sync and cancel, in index order) and ticks or clears their
// use boxes. It then calls a check and compares the HTML message it returns, and the boxes left
// checked afterwards. An empty message means no conflict was found. Otherwise the message lists
// every used value as it was before any box was cleared.
TEST_F(BridgeTest, ThreeEqualPortsUncheckSlewAndSyncAndListTheValuesAsTheyWere) {
    for (TCommandRow& c : f().Commands) c.editPort.SetValue(10001);
    // Only the cancel port can listen on 10001 while the others are closed.
    f().cbUseCancelPrimaryKey.SetChecked(false);
    // Clearing the box before ticking it makes the tick a real change from unchecked to checked,
    // not a repeat of the same state.
    f().cbUseCancelPrimaryKey.SetChecked(true);

    const std::wstring msg = f().Config.CheckPortsAndUncheckUseIfAConflict();
    EXPECT_EQ(msg, L"<font color=black>Each port must have a unique number. <br>Currently you have set:  <br>"
                   L"   Slew Port to:   10001<br>   Sync Port to:   10001<br>   Cancel Port to: 10001<br></font>");
    // Only slew and sync, indices 0 and 1, lose their boxes and show the disabled server text. The
    // cancel row keeps its box and its socket stays active, so one of the three equal ports is
    // still served.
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
        // A pointer to member lets one table drive both the primary key check and the alternate
        // key check.
        Check check;
        bool alternate;  // the values are the alternate key lists and their boxes
        std::wstring values[3];
        bool used[3];
        std::wstring expected;  // empty: no conflict
        bool usedAfter[3];
    };
    // An unused command's value never counts as a conflict. Two empty alternate keys count as
    // equal. Which conflicting rows lose their box varies by case: sync and cancel when those two
    // match, but slew and cancel both when slew equals cancel.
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
            // With no item selected, SetText sets the shown value directly, including the empty
            // strings of the alternate case.
            list.SetItemIndex(-1);
            list.SetText(k.values[i]);
            (k.alternate ? c.cbUseAltKey : c.cbUsePrimaryKey).SetChecked(k.used[i]);
        }
        // The member pointer is called on this fixture's panel, so each case runs whichever check
        // its row names.
        EXPECT_EQ((f().Config.*k.check)(), k.expected);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ((k.alternate ? f().Commands[i].cbUseAltKey : f().Commands[i].cbUsePrimaryKey).Checked(), k.usedAfter[i])
                << i;
    }
}

}  // namespace
}  // namespace bridge_test
