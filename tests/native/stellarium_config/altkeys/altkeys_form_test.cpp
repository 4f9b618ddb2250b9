// The main window's alternate-key commands: the lists filled from the code file, the switch of
// management mode with the layout that goes with it, and the first show's part in it.
#include <filesystem>

#include "native/app/mainform/MainFormFixture.h"
#include "stellarium_config/AlternateKeys.h"
#include "toolkit/FileSys.h"

namespace mainform_test {
namespace {

// Key of the fake platform's special-folder map that SetUp points at the temporary folder, so the
// program looks for its Stellarium folder there; the configuration tests use the same number 26.
constexpr int CSIDL_APPDATA = 26;

// The main-window fixture with a second fake platform whose application-data folder holds a
// Stellarium folder and a config.ini. FormShow therefore goes on, and the code file and
// Corvane.INI are read from and written to that folder.
class AltKeysFormTest : public MainFormTest {
protected:
    void SetUp() override {
        MainFormTest::SetUp();
        ASSERT_TRUE(temp_.Made());
        root_ = temp_.Native();
        // The Stellarium folder is created here because the config.ini and later files are written
        // into it.
        std::filesystem::create_directory(root_ + "/Stellarium");
        // The first show goes on only when it finds Stellarium's config.ini.
        ASSERT_TRUE(tk::fs::WriteFileReplace(Utf8ToWide(root_) + L"\\Stellarium\\Config.ini",
                                             "[main]\r\nversion = 0.22.2\r\n\r\n[plugins_load_at_startup]\r\n"
                                             "TelescopeControl = true\r\n"));
        // The roaming application-data folder is the temporary folder with a Stellarium folder in it.
        roaming_.hostName = L"obs-pc";
        // The path is given without a trailing backslash; every path built from it appends
        // "\\Stellarium\\…".
        roaming_.specialFolders[CSIDL_APPDATA] = Utf8ToWide(root_);
    }
    void TearDown() override {
        // The window is destroyed first, while this fixture's platform and folder still exist and
        // before the base fixture's own teardown runs.
        form.reset();
        MainFormTest::TearDown();
    }
    std::wstring CodeFile() const { return Utf8ToWide(root_) + L"\\Stellarium\\AlternateKeysCodes.txt"; }

    // Declared before installRoaming_, so it is built before the scope that installs it and
    // outlives that scope when members are destroyed in reverse order.
    FakePlatform roaming_;
    support::TempFolder temp_{"corvane-altkeys-form"};
    std::string root_;

private:
    support::ScopedPlatform installRoaming_{roaming_};
};

// The three alternate lists in the order Slew, Sync, Cancel. The pointers stay valid only while
// the window lives.
std::vector<tk::ComboBox*> AltLists(TformMain& f) {
    return {&f.cmbSlewAltKey, &f.cmbSyncAltKey, &f.cmbCancelAltKey};
}

std::vector<tk::CheckBox*> AltUseBoxes(TformMain& f) {
    return {&f.cbUseSlewAltKey, &f.cbUseSyncAltKey, &f.cbUseCancelAltKey};
}

TEST_F(AltKeysFormTest, ListsGetTheDescriptionsInFileOrderAndLoseWhatTheyHad) {
    TformMain& f = Make();
    // The file is written after the window is made, so only the explicit load below reads it.
    ASSERT_TRUE(tk::fs::WriteFileReplace(CodeFile(), "Pad Enter=Enter\r\nNine=9\r\nPad plus=+\r\n"));
    for (tk::ComboBox* list : AltLists(f)) {
        // Each list starts with a stale item selected, to show that filling drops the old items
        // and the selection.
        list->SetItems({L"stale"});
        list->SetItemIndex(0);
    }
    bool changed = false;
    // Only the slew list gets a handler; it records whether filling fires it.
    f.cmbSlewAltKey.onChange = [&] { changed = true; };

    // The lines without comments go into the window's own entry list, and FillAltKeyLists copies
    // each entry's description, the part before "=", into all three lists.
    LoadStrWithCommentsRemoved(*f.Config.TestSeam().AltKeyOptions, CodeFile());
    f.Config.FillAltKeyLists();

    for (tk::ComboBox* list : AltLists(f)) {
        SCOPED_TRACE(list->Name());
        EXPECT_EQ(list->Items(), (std::vector<std::wstring>{L"Pad Enter", L"Nine", L"Pad plus"}));
        EXPECT_EQ(list->Text(), L"");
        EXPECT_EQ(list->ItemIndex(), -1);
    }
    EXPECT_FALSE(changed) << "filling from code runs no change handler";
    // The lookup by description ignores case: "pad PLUS" finds the entry "Pad plus".
    EXPECT_EQ(f.Config.TestSeam().AltKeyOptions->Values(L"pad PLUS"), L"+")
        << "the writer finds a code by its description";
}

TEST_F(AltKeysFormTest, FirstShowWritesTheDefaultsFillsTheListsAndSizesTheWindow) {
    TformMain& f = Make();
    // No Corvane.INI exists, so the first show writes the default code file and falls back to
    // Stellarium management.
    f.FormShow();

    std::string bytes;
    ASSERT_TRUE(tk::fs::ReadFileBytes(CodeFile(), bytes)) << "the defaults were written";
    EXPECT_EQ(Globals.uPathFilenameAltKeysTxt, CodeFile());
    EXPECT_EQ(f.cmbCancelAltKey.Items(), (std::vector<std::wstring>{L"Num Enter", L"+ key", L"Zero key", L"F8 key",
                                                                   L"F9 key", L"Unshifted ~"}));
    // Without a settings file Stellarium manages the alternate keys: their group is hidden.
    EXPECT_TRUE(f.mnuAltKeysManagedByStellarium.Checked());
    EXPECT_FALSE(f.grpAltKeys.Visible());
    // The primary keys stand 40 to the right of their designed place 158, as the layout arithmetic
    // gives for Stellarium management. The window width 469 is the group width 404 plus 65, the
    // same margin as 626 against 561 in the other mode.
    EXPECT_EQ(f.grpPrimaryKeys.Left(), 198);
    for (const tk::GroupBox* g : {&f.grpAscom, &f.grpStartStellarium, &f.grpStellariumConfig})
        EXPECT_EQ(g->Width(), 404) << g->Name();
    EXPECT_EQ(f.Width(), 469);
    EXPECT_EQ(f.Tag(), 1);
}

// The lists are filled before the settings are read, so a stored position selects its entry; the
// stored mode decides the layout.
TEST_F(AltKeysFormTest, FirstShowWithSettingsSelectsTheStoredEntryAndTheStoredMode) {
    // Position 2 in the default entries is "Zero key=0". The settings file sits in the same
    // Stellarium folder as the code file.
    ASSERT_TRUE(tk::fs::WriteFileReplace(Utf8ToWide(root_) + L"\\Stellarium\\Corvane.INI",
                                         "[Stellarium Ports and Keys]\r\nSlewAltKey_Index=2\r\n"
                                         "Alt_Keys_Managed_By_Stellarium=1\r\n"));
    TformMain& f = Make();
    f.FormShow();

    EXPECT_EQ(f.cmbSlewAltKey.ItemIndex(), 2);
    EXPECT_EQ(f.cmbSlewAltKey.Text(), L"Zero key");
    EXPECT_TRUE(f.mnuAltKeysManagedByStellarium.Checked());
    EXPECT_FALSE(f.grpAltKeys.Visible());
    // The ports move from 10 to 50 under Stellarium management.
    EXPECT_EQ(f.grpPortNumbers.Left(), 50);
    EXPECT_EQ(f.grpStellariumConfig.Width(), 404);
    EXPECT_EQ(f.Width(), 469);
    // The first show leaves the update banner hidden.
    EXPECT_FALSE(f.labUpdateStellariumNeeded.Visible());
}

// The settings store the chosen entries by position, so every line of a hand-edited code file
// that is not a comment keeps its place, a blank one too; an entry that cannot be written is
// refused by the update, and nothing else is written in its stead.
TEST_F(AltKeysFormTest, StoredPositionsSurviveBlankLinesAndEntriesWithoutACode) {
    // The comment line is dropped, leaving seven entries at positions 0 to 6: "Num Enter=Enter",
    // blank, "No code=", "F8 key=F8", blank, "=Home", "F9 key=F9". Position 6 is "F9 key",
    // position 1 the blank line, and position 7 lies past the end.
    ASSERT_TRUE(tk::fs::WriteFileReplace(CodeFile(), ":: my keys\r\nNum Enter=Enter\r\n\r\nNo code=\r\n"
                                                     "F8 key=F8\r\n\r\n=Home\r\nF9 key=F9\r\n"));
    const std::wstring stellariumIni = Utf8ToWide(root_) + L"\\Stellarium\\Config.ini";
    ASSERT_TRUE(tk::fs::WriteFileReplace(Utf8ToWide(root_) + L"\\Stellarium\\Corvane.INI",
                                         "[Stellarium Ports and Keys]\r\nAlt_Keys_Managed_By_Stellarium=0\r\n"
                                         "SlewAltKey_Index=6\r\nSyncAltKey_Index=1\r\nCancelAltKey_Index=7\r\n"));
    TformMain& f = Make();
    f.FormShow();

    EXPECT_EQ(f.cmbSlewAltKey.Items(),
              (std::vector<std::wstring>{L"Num Enter", L"", L"No code", L"F8 key", L"", L"", L"F9 key"}));
    EXPECT_EQ(f.cmbSlewAltKey.Text(), L"F9 key");
    EXPECT_EQ(f.cmbSyncAltKey.ItemIndex(), 1) << "the blank line";
    EXPECT_EQ(f.cmbCancelAltKey.ItemIndex(), -1) << "a stored position past the end selects nothing";

    // Snapshot of config.ini; each refused update must leave these bytes unchanged.
    std::string before;
    ASSERT_TRUE(tk::fs::ReadFileBytes(stellariumIni, before));
    struct Case {
        const char* what;
        tk::ComboBox& list;
        // -1 keeps the selection the settings gave.
        int index;  // -1: as the settings left it
        tk::CheckBox& use;
        const wchar_t* reason;
    } cases[] = {
        {"blank line", f.cmbSyncAltKey, -1, f.cbUseSyncAltKey,
         L"The alternate Sync key chosen has no key code in AlternateKeysCodes.txt."},
        {"entry without a code", f.cmbSyncAltKey, 2, f.cbUseSyncAltKey,
         L"The alternate Sync key chosen has no key code in AlternateKeysCodes.txt."},
        {"blank line before an entry without a description", f.cmbSyncAltKey, 4, f.cbUseSyncAltKey,
         L"The alternate Sync key chosen has no key code in AlternateKeysCodes.txt."},
        {"position past the end", f.cmbCancelAltKey, -1, f.cbUseCancelAltKey, L"No alternate Cancel key is selected."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.index >= 0) c.list.SetItemIndex(c.index);
        // Cleared for each case so that exactly one message per refused write can be counted.
        messages.shown.clear();
        // Checking the use box makes the write include this command; the box is unchecked again
        // after the case so that the next case tests only its own list.
        c.use.SetChecked(true);
        EXPECT_FALSE(f.Config.WriteStellariumConfigSettingsToIniNew(stellariumIni));
        std::string after;
        ASSERT_TRUE(tk::fs::ReadFileBytes(stellariumIni, after));
        EXPECT_EQ(after, before);
        ASSERT_EQ(messages.shown.size(), 1u);
        EXPECT_NE(messages.shown[0].msg.find(c.reason), std::wstring::npos) << WideToUtf8(messages.shown[0].msg);
        c.use.SetChecked(false);
    }

    // The entries keep their codes by place: the slew key writes F9, the one without a description Home.
    f.cbUseSlewAltKey.SetChecked(true);
    // Position 5 is "=Home": an empty description with the code Home, unlike the blank line at
    // position 4.
    f.cmbSyncAltKey.SetItemIndex(5);
    f.cbUseSyncAltKey.SetChecked(true);
    ASSERT_TRUE(f.Config.WriteStellariumConfigSettingsToIniNew(stellariumIni));
    std::string written;
    ASSERT_TRUE(tk::fs::ReadFileBytes(stellariumIni, written));
    // The slew entry at position 6 writes F9, and the sync entry at position 5 writes Home.
    EXPECT_NE(written.find("actionMove_Telescope_To_Selection_1=Ctrl+1 F9\r\n"), std::string::npos) << written;
    EXPECT_NE(written.find("actionMove_Telescope_To_Selection_3=Ctrl+3 Home\r\n"), std::string::npos) << written;
}

TEST_F(AltKeysFormTest, ManagedByStellariumTwiceUnchecksEveryTimeAndLaysOutOnce) {
    TformMain& f = Make();
    f.Initialize();
    // Start in program management so that the click performs a real switch.
    f.mnuAltKeysManagedByCorvane.SetChecked(true);
    // Cleared so that the socket state after the switch reflects only the switch.
    sockets.opened.clear();
    // The banner is made visible to show that the width adjustment hides it again.
    f.labUpdateStellariumNeeded.SetVisible(true);

    f.mnuAltKeysManagedByStellarium.onClick();

    EXPECT_TRUE(f.mnuAltKeysManagedByStellarium.Checked());
    EXPECT_FALSE(f.mnuAltKeysManagedByCorvane.Checked());
    for (const tk::CheckBox* use : AltUseBoxes(f)) {
        EXPECT_FALSE(use->Checked()) << use->Name();
        // The "Don't Use" caption shows that each box's own change handler ran when the switch
        // unchecked it.
        EXPECT_EQ(use->Caption(), L"Don't Use") << "its handler ran";
    }
    EXPECT_FALSE(f.ServerSocketSlew.Active()) << "unchecking an alternate box closes the command's port";
    EXPECT_FALSE(f.grpAltKeys.Visible());
    EXPECT_EQ(f.grpPortNumbers.Left(), 50);
    EXPECT_EQ(f.grpPrimaryKeys.Left(), 198);
    EXPECT_EQ(f.grpStellariumConfig.Width(), 404);
    EXPECT_EQ(f.grpAscom.Width(), 404);
    EXPECT_EQ(f.grpStartStellarium.Width(), 404);
    EXPECT_EQ(f.Width(), 469);
    EXPECT_FALSE(f.labUpdateStellariumNeeded.Visible()) << "the width adjustment hides the banner";
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_NE(messages.shown[0].msg.find(L"You are changing to the Stellarium management of alternate keys. "
                                         L"It is recommended that you now use the menu option:<br>"
                                         L"&nbsp;&nbsp;&nbsp;Options | Delete INI files<br>"),
              std::wstring::npos);

    // The second click: the boxes are unchecked again (the user may have checked one), the layout stays.
    f.cbUseSyncAltKey.SetChecked(true);
    f.mnuAltKeysManagedByStellarium.onClick();
    EXPECT_FALSE(f.cbUseSyncAltKey.Checked());
    EXPECT_EQ(f.grpPortNumbers.Left(), 50) << "no second move to the right";
    EXPECT_EQ(f.Width(), 469);
    ASSERT_EQ(messages.shown.size(), 2u);
    EXPECT_EQ(messages.shown[1].msg, Globals.uHTMLfontColour + L"This option is already enabled." + L"</font>");

    // Both messages, the switch report and the "already enabled" note, share one caption, width
    // and beepless option set with a timer.
    for (const MsgDlgRequest& m : messages.shown) {
        EXPECT_EQ(m.caption, L"Alternate Keys management");
        EXPECT_EQ(m.width, 320);
        EXPECT_EQ(m.options, dlBUTTON_OK + dlNO_BEEP) << "a report without beep";
        EXPECT_TRUE(m.useTimer) << "it closes by itself";
    }
}

TEST_F(AltKeysFormTest, BackToTheProgramShowsTheGroupWithItsBoxesStillUnchecked) {
    TformMain& f = Make();
    // The first click hides the group and unchecks the boxes; the second click brings the designed
    // layout back.
    f.mnuAltKeysManagedByStellarium.onClick();
    f.mnuAltKeysManagedByCorvane.onClick();

    EXPECT_TRUE(f.mnuAltKeysManagedByCorvane.Checked());
    EXPECT_FALSE(f.mnuAltKeysManagedByStellarium.Checked());
    EXPECT_TRUE(f.grpAltKeys.Visible());
    EXPECT_EQ(f.grpPortNumbers.Left(), 10);
    EXPECT_EQ(f.grpPrimaryKeys.Left(), 158);
    EXPECT_EQ(f.grpAltKeys.Left(), 309);
    EXPECT_EQ(f.grpStellariumConfig.Width(), 561);
    EXPECT_EQ(f.Width(), 626);
    for (const tk::CheckBox* use : AltUseBoxes(f)) EXPECT_FALSE(use->Checked()) << use->Name();
    // The first message comes from the switch to Stellarium, the second from the switch back.
    ASSERT_EQ(messages.shown.size(), 2u);
    EXPECT_EQ(messages.shown[1].msg, Globals.uHTMLfontColour +
                                         L"You can now select from the possible alternate keys that can be managed "
                                         L"by Corvane." +
                                         L"</font>");

    // A repeated click in the current mode only reports; the alternate group stays at 309.
    f.mnuAltKeysManagedByCorvane.onClick();
    EXPECT_EQ(messages.shown.back().msg, Globals.uHTMLfontColour + L"This option is already enabled." + L"</font>");
    EXPECT_EQ(f.grpAltKeys.Left(), 309);
}

TEST_F(AltKeysFormTest, AboutAlternateKeysIsAReportWithoutBeep) {
    TformMain& f = Make();
    f.mnuAboutAlternateKeys.onClick();
    ASSERT_EQ(messages.shown.size(), 1u);
    const MsgDlgRequest& m = messages.shown[0];
    EXPECT_EQ(m.caption, L"Alternate Keys management");
    EXPECT_EQ(m.width, 320);
    EXPECT_EQ(m.options, dlBUTTON_OK + dlNO_BEEP);
    // rfind with position 0 is a starts-with test: the text must begin with the font colour
    // prefix.
    EXPECT_EQ(m.msg.rfind(
                  Globals.uHTMLfontColour + L"Stellarium has a feature that allows assignment of various shortcut", 0),
              0u);
    EXPECT_NE(m.msg.find(L"either Crtl+1 or F9 will initiate the slew.<br><br>"), std::wstring::npos);
    EXPECT_NE(m.msg.find(L"options.  Just remember to stop/start Stellarium and Corvane after all changes have been "
                         L"made. </font>"),
              std::wstring::npos);
}

}  // namespace
}  // namespace mainform_test
