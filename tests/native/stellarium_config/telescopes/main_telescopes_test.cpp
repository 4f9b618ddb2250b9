// The main window's side of telescopes.json: an update gathered from the controls, as the
// configuration update runs it, against a Stellarium folder shaped like Stellarium 0.22's.
#include <gtest/gtest.h>

#include <string>

#include "native/app/mainform/MainFormFixture.h"
#include "native/stellarium_config/telescopes/TelescopesFixture.h"
#include "stellarium_config/TelescopesJson.h"

namespace {

using nlohmann::json;
using telescopes_test::FixtureBytes;
using telescopes_test::StellariumFolder;

class TelescopesUpdate : public mainform_test::MainFormTest {
protected:
    void SetUp() override {
        MainFormTest::SetUp();
        // The version is set before Make() so that whatever it builds already sees 0.22.2. That is
        // at or above 0.13, so the update writes the "version" entry.
        Globals.uStellariumVersion = L"0.22.2";
        // dir is a member, so it is constructed before SetUp runs and its folder exists by the
        // time the path points at it.
        Globals.uPathStellariumConfig = dir.folder;
        Make();
    }
    void TearDown() override {
        // The stored version is program-wide. It is reset before the base tear-down so it cannot
        // reach the next test.
        Globals.uStellariumVersion.clear();
        MainFormTest::TearDown();
    }
    // The telescopes.json steps of the configuration update, over a document of its own as the
    // update has one; false where it stops.
    bool Update(bool clear) {
        // This is a fresh object each call. When clear is true the old file is never read, so only
        // the version and the slots of the commands in use survive.
        json js = json::object();
        // The && means the old file is parsed only when not clearing. A refused or unreadable file
        // returns false before the version step or the write.
        if (!clear && !form->Config.ParseExistingJSON(Globals.uPathStellariumConfig, js)) return false;
        // The version step comes first: when it fails nothing else runs and the file on disk stays
        // as it was.
        if (!form->Config.CreateJSONVersionID(js)) return false;
        // The three slot steps are not checked here. A refused label, host or key still makes
        // Update return false with the file untouched, as RefusedLabelHostOrKeyWritesNothing
        // requires.
        form->Config.CreateJSONSlewSettings(js);
        form->Config.CreateJSONSynchSettings(js);
        form->Config.CreateJSONCancelSettings(js);
        // The write's result is Update's result. A replace stopped by the before-replace hook
        // raises instead (AFailedWriteRaisesAndLeavesTheOldFile).
        return form->Config.WriteStellariumSettingsToJSON(Globals.uPathStellariumConfig, js);
    }
    // json::parse is strict, so any test reading the result through Written() also fails on
    // malformed output.
    json Written() const { return json::parse(dir.PluginFile("telescopes.json")); }
    // Only the slew command in use, on key 8 and port 10001.
    void OnlySlew() {
        // With sync and cancel unchecked, only slot 8 is built and checked. Slots 3 and 5 are left
        // as the old file had them.
        form->cbUseSyncPrimaryKey.SetChecked(false);
        form->cbUseCancelPrimaryKey.SetChecked(false);
        form->cmbSlewPrimaryKey.SetText(L"8");
        form->editPortSlew.SetValue(10001);
    }

    StellariumFolder dir;
};

TEST_F(TelescopesUpdate, KeepsEveryForeignSlotAndMemberAndCarriesThePluginVersion) {
    dir.PutFixtures();
    const json before = json::parse(FixtureBytes("telescopes.json"));
    // JNOW checked gives "equinox": "JNow" in the slew slot below.
    form->rbJNOW.SetChecked(true);
    form->edtTelescopeLabel.SetText(L"Lunette C\u00e9leste");

    ASSERT_TRUE(Update(false));
    EXPECT_TRUE(messages.shown.empty());

    const std::string bytes = dir.PluginFile("telescopes.json");
    for (unsigned char ch : bytes) ASSERT_LT(ch, 0x80);
    const json after = json::parse(bytes);  // strict: throws on anything but JSON
    // The version is taken from device_models.json, not from the old telescopes.json, and both
    // give "0.4.1".
    EXPECT_EQ(after["version"], json::parse(FixtureBytes("device_models.json"))["version"]);
    EXPECT_EQ(after["version"], "0.4.1");
    // Slots 1 and 2 and the non-slot member "observatory" come through exactly as the fixture had
    // them.
    for (const char* kept : {"1", "2", "observatory"}) EXPECT_EQ(after[kept], before[kept]) << kept;
    // The foreign name keeps a character outside the basic plane. Parsed it is equal to the
    // original, and on disk it is written as its surrogate-pair escape (next line).
    EXPECT_EQ(after["2"]["name"], "T\u00e9lescope du jardin \U0001F52D");
    EXPECT_NE(bytes.find("T\\u00e9lescope du jardin \\ud83d\\udd2d"), std::string::npos);
    EXPECT_NE(bytes.find("Lunette C\\u00e9leste"), std::string::npos);

    // The form's default keys 8, 3 and 5 and ports 10000, 10002 and 10003; the old slot 8 is
    // rebuilt from nothing.
    const json slew = {{"host_name", "localhost"}, {"tcp_port", 10000},   {"connection", "local"},
                       {"equinox", "JNow"},        {"delay", 500000},     {"name", "Lunette C\u00e9leste"},
                       {"connect_at_startup", true}};
    // Equality with exactly these seven members shows the old slot 8 left nothing behind.
    EXPECT_EQ(after["8"], slew);
    EXPECT_EQ(after["3"]["name"], "Sync");
    EXPECT_EQ(after["3"]["tcp_port"], 10002);
    EXPECT_EQ(after["5"]["name"], "Cancel");
    EXPECT_EQ(after["5"]["tcp_port"], 10003);
    // The seven members are: version, observatory, 1, 2 and the rebuilt 8, 3 and 5.
    EXPECT_EQ(after.size(), 7u);

    // What was written passes the diagnostic's checks.
    EXPECT_EQ(form->Config.CheckJSONSlewSettings(dir.folder) + form->Config.CheckJSONSyncSettings(dir.folder) +
                  form->Config.CheckJSONCancelSettings(dir.folder),
              L"");
}

TEST_F(TelescopesUpdate, ClearingKeepsOnlyTheVersionAndTheSlotsInUse) {
    // Both modes run against the same folder. The two files are rewritten at the top of each pass,
    // so the second pass does not see the first one's output.
    for (bool clear : {false, true}) {
        dir.PutPluginFile("device_models.json", FixtureBytes("device_models.json"));
        dir.PutPluginFile("telescopes.json", R"({"1": {"name": "mine"}, "8": {"name": "old", "x": 1}})");
        OnlySlew();
        ASSERT_TRUE(Update(clear));
        const json after = Written();
        // Without clearing, the result has version, 1 and 8 (3 members). Clearing drops 1 and
        // leaves version and 8 (2 members).
        EXPECT_EQ(after.contains("1"), !clear);
        EXPECT_EQ(after.size(), clear ? 2u : 3u);
        EXPECT_EQ(after["version"], "0.4.1");
        // The old slot's extra member "x" is gone in both modes: the slot is rebuilt, not merged.
        EXPECT_FALSE(after["8"].contains("x"));
        EXPECT_EQ(after["8"]["tcp_port"], 10001);
    }
}

// 0.12.4 is below 0.13, so the version the fixture file carried is removed, not just left
// unwritten.
TEST_F(TelescopesUpdate, StellariumBelow013GetsNoVersionEvenWhenTheOldFileHadOne) {
    dir.PutFixtures();
    Globals.uStellariumVersion = L"0.12.4";
    ASSERT_TRUE(Update(false));
    EXPECT_FALSE(Written().contains("version"));
    Globals.uStellariumVersion = L"";  // an empty stored version counts as "Unknown"
    ASSERT_TRUE(Update(false));
    EXPECT_EQ(Written()["version"], "0.4.1");
}

// Slot 3 belongs to sync, which is unchecked. It keeps its foreign content instead of being
// rebuilt as "Sync", and cancel's slot 5 is never created.
TEST_F(TelescopesUpdate, SlotsOfCommandsNotInUseAreNeitherWrittenNorRemoved) {
    dir.PutPluginFile("device_models.json", FixtureBytes("device_models.json"));
    dir.PutPluginFile("telescopes.json", R"({"3": {"name": "somebody else's"}})");
    OnlySlew();
    ASSERT_TRUE(Update(false));
    EXPECT_EQ(Written()["3"], json({{"name", "somebody else's"}}));
    EXPECT_FALSE(Written().contains("5"));
}

TEST_F(TelescopesUpdate, NoPluginVersionStopsBeforeAnythingIsWritten) {
    // There are three bad sources. The empty string skips the put, so on the first pass
    // device_models.json is missing. The others are a file with no "version" and a cut-short one.
    for (const char* models : {"", "{\"list\": {}}", "{\"version\": \"0.4.1\""}) {
        if (*models) dir.PutPluginFile("device_models.json", models);
        dir.PutPluginFile("telescopes.json", FixtureBytes("telescopes.json"));
        messages.shown.clear();
        // js starts as null and must stay null: a failed version step adds nothing to the
        // document.
        json js;
        EXPECT_FALSE(form->Config.CreateJSONVersionID(js)) << models;
        EXPECT_EQ(js, json());
        ASSERT_EQ(messages.shown.size(), 1u);
        const MsgDlgRequest& m = messages.shown[0];
        EXPECT_EQ(m.msg, Globals.uHTMLfontColour +
                             L"Cannot initialize the telescopes.json interface file since Corvane cannot read the "
                             L"version ID from device_models.json file.<br><br>Corvane has now corrected this option "
                             L"setting but<br>you will need to start and stop Stellarium one more time.");
        EXPECT_EQ(m.caption, L"Error");
        EXPECT_EQ(m.width, 600);
        EXPECT_EQ(m.options, dlBUTTON_OK);
        EXPECT_FALSE(m.useTimer);
        // The version step alone never touches the existing telescopes.json.
        EXPECT_EQ(dir.PluginFile("telescopes.json"), FixtureBytes("telescopes.json"));
    }
}

TEST_F(TelescopesUpdate, UnreadableOrInvalidFileStopsTheUpdateWithTheFileNamedAndNothingWritten) {
    dir.PutPluginFile("device_models.json", FixtureBytes("device_models.json"));
    const std::wstring file = dir.PluginPath("telescopes.json");
    // Nested tens of thousands of levels deep: a file whose write once crashed the program.
    for (const std::string& text : {telescopes_test::NestedTelescopesJson(60000),
                                    telescopes_test::NestedTelescopesJson(kMaxJsonNesting + 1), std::string(),
                                    std::string("{\"1\": {\"name\": \"mine\"}"),
                                    std::string("{'1': {'name': 'mine'}}"), std::string("[{\"name\": \"mine\"}]")}) {
        SCOPED_TRACE(text.substr(0, 40));
        dir.PutPluginFile("telescopes.json", text);
        messages.shown.clear();
        // A refusal gives false, exactly one dialog naming the file's path, and no timer on the
        // dialog.
        EXPECT_FALSE(Update(false));
        ASSERT_EQ(messages.shown.size(), 1u);
        EXPECT_NE(messages.shown[0].msg.find(file), std::wstring::npos);
        EXPECT_NE(messages.shown[0].msg.find(L"does not hold valid JSON settings"), std::wstring::npos);
        EXPECT_FALSE(messages.shown[0].useTimer);
        // The file keeps its bad text byte for byte, and the folder listing shows no temporary
        // file left behind.
        EXPECT_EQ(dir.PluginFile("telescopes.json"), text);
        EXPECT_EQ(dir.PluginDirEntries(), (std::vector<std::string>{"device_models.json", "telescopes.json"}));
    }

    // A directory at the file's name can be opened for neither reading nor parsing. That gives the
    // "cannot read" message instead of the invalid-JSON one.
    std::filesystem::remove(dir.PluginDir() + "/telescopes.json");
    std::filesystem::create_directory(dir.PluginDir() + "/telescopes.json");
    messages.shown.clear();
    EXPECT_FALSE(Update(false));
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_NE(messages.shown[0].msg.find(L"cannot read"), std::wstring::npos);
    EXPECT_NE(messages.shown[0].msg.find(file), std::wstring::npos);
}

// Exactly kMaxJsonNesting levels is still accepted, and the deep member under "mine" is written
// back unchanged without a dialog.
TEST_F(TelescopesUpdate, AFileNestedToTheLimitIsKeptAsItWas) {
    dir.PutPluginFile("device_models.json", FixtureBytes("device_models.json"));
    const std::string text = telescopes_test::NestedTelescopesJson(kMaxJsonNesting);
    dir.PutPluginFile("telescopes.json", text);
    OnlySlew();
    ASSERT_TRUE(Update(false));
    EXPECT_EQ(Written()["mine"], json::parse(text)["mine"]);
    EXPECT_TRUE(messages.shown.empty());
}

// A missing telescopes.json is not an error. The update starts from an empty object and writes
// version plus slot 8 (2 members).
TEST_F(TelescopesUpdate, AMissingFileStartsEmpty) {
    dir.PutPluginFile("device_models.json", FixtureBytes("device_models.json"));
    OnlySlew();
    ASSERT_TRUE(Update(false));
    EXPECT_EQ(Written().size(), 2u);
}

TEST_F(TelescopesUpdate, RefusedLabelHostOrKeyWritesNothing) {
    struct Case {
        const wchar_t* label;
        const wchar_t* host;
        const wchar_t* slewKey;
        bool syncUsed;
        const wchar_t* syncKey;
        const wchar_t* messagePart;
    } cases[] = {
        {L"", L"localhost", L"8", true, L"3", L"Telescope Label is blank"},
        {L"Scope:1", L"localhost", L"8", true, L"3", L"':'"},
        {L"Scope\t1", L"localhost", L"8", true, L"3", L"control characters"},
        {L"Scope\xD83D", L"localhost", L"8", true, L"3", L"Telescope Label contains an invalid character"},
        {L"Telescope", L"", L"8", true, L"3", L"Host is blank"},
        {L"Telescope", L"local host", L"8", true, L"3", L"blanks"},
        {L"Telescope", L"localhost:10001", L"8", true, L"3", L"':'"},
        {L"Telescope", L"\xDD2D" L"localhost", L"8", true, L"3", L"Host contains an invalid character"},
        {L"Telescope", L"localhost", L"0", true, L"3", L"Slew Primary Key"},
        {L"Telescope", L"localhost", L"8", true, L"12", L"Sync Primary Key"},
    };
    // Each case resets the fixture files, so every refusal is judged against the unchanged
    // fixture.
    for (const Case& c : cases) {
        dir.PutFixtures();
        form->edtTelescopeLabel.SetText(c.label);
        form->edtHost.SetText(c.host);
        form->cmbSlewPrimaryKey.SetText(c.slewKey);
        form->cbUseSyncPrimaryKey.SetChecked(c.syncUsed);
        form->cmbSyncPrimaryKey.SetText(c.syncKey);
        messages.shown.clear();
        // WideToUtf8 is only used to name the case when the expectation fails.
        EXPECT_FALSE(Update(false)) << WideToUtf8(c.messagePart);
        ASSERT_EQ(messages.shown.size(), 1u);
        EXPECT_NE(messages.shown[0].msg.find(c.messagePart), std::wstring::npos) << WideToUtf8(messages.shown[0].msg);
        EXPECT_EQ(dir.PluginFile("telescopes.json"), FixtureBytes("telescopes.json"));
        EXPECT_EQ(dir.PluginDirEntries(), (std::vector<std::string>{"device_models.json", "telescopes.json"}));
    }
}

// The slew label is only checked while slew is used, and a cancel key only while cancel is used.
// Sync stays on its default key 3, so slot 3 is still written.
TEST_F(TelescopesUpdate, ValuesOfCommandsNotInUseAreNotChecked) {
    dir.PutPluginFile("device_models.json", FixtureBytes("device_models.json"));
    // The label only names the slew slot, the key only addresses a used slot.
    form->cbUseSlewPrimaryKey.SetChecked(false);
    form->edtTelescopeLabel.SetText(L"");
    form->cbUseCancelPrimaryKey.SetChecked(false);
    form->cmbCancelPrimaryKey.SetText(L"");
    ASSERT_TRUE(Update(false));
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_TRUE(Written().contains("3"));
}

TEST_F(TelescopesUpdate, AFailedWriteRaisesAndLeavesTheOldFile) {
    dir.PutFixtures();
    // The hook refuses the replace. WriteTelescopesJson then returns false, but through the
    // configuration update the same refusal raises an exception.
    tk::fs::SetBeforeReplaceHook([](const std::wstring&) { return false; });
    EXPECT_THROW(Update(false), Exception);
    EXPECT_EQ(dir.PluginFile("telescopes.json"), FixtureBytes("telescopes.json"));
    EXPECT_EQ(dir.PluginDirEntries(), (std::vector<std::string>{"device_models.json", "telescopes.json"}));
}

TEST_F(TelescopesUpdate, HostKeysAreLowerCasedAsTypedButPastedTextKeepsItsCase) {
    struct Case {
        wchar_t typed, arrives;
    } cases[] = {{L'A', L'a'}, {L'Z', L'z'}, {L'q', L'q'}, {L'1', L'1'},
                 {L'.', L'.'}, {L'@', L'@'}, {L'[', L'['}, {L'\u00c9', L'\u00c9'}};
    for (const Case& c : cases) {
        wchar_t key = c.typed;
        ASSERT_TRUE(form->edtHost.onKeyPress);
        // The handler accepts each key (true) and rewrites the character in place.
        EXPECT_TRUE(form->edtHost.onKeyPress(key));
        EXPECT_EQ(key, c.arrives);
    }
    // The label has no key handler, so its capitals are kept however they are entered.
    EXPECT_FALSE(form->edtTelescopeLabel.onKeyPress);

    // Pasted with capitals, the host stays so: the slots say local, and the check then finds
    // the host name and a connection it wants remote.
    dir.PutPluginFile("device_models.json", FixtureBytes("device_models.json"));
    OnlySlew();
    // SetText bypasses the key handler, so the capitals stay in the control's text.
    form->edtHost.SetText(L"LocalHost");
    EXPECT_EQ(form->edtHost.Text(), L"LocalHost");
    ASSERT_TRUE(Update(false));
    // The slot is still marked local for "LocalHost", and the check compares against lower-case
    // 'localhost' and reports both findings below.
    EXPECT_EQ(Written()["8"]["connection"], "local");
    EXPECT_EQ(form->Config.CheckJSONSlewSettings(dir.folder),
              L"<br> Telescope (Slew): PrimaryKey 8 host name is: LocalHost not 'localhost'. is that correct?"
              L"<br> Telescope (Slew): PrimaryKey 8 connection must be set to remote if host not 'localhost'");
}

TEST_F(TelescopesUpdate, EditingHostOrLabelShowsTheUpdateBannerUnlessHidden) {
    for (tk::Edit* edit : {&form->edtHost, &form->edtTelescopeLabel}) {
        form->mnuHideUpdateMessage.SetChecked(false);
        // Hiding the banner first means a visible banner afterwards can only come from the edit.
        form->labUpdateStellariumNeeded.SetVisible(false);
        edit->SetText(L"obs-pc");
        EXPECT_TRUE(form->labUpdateStellariumNeeded.Visible()) << WideToUtf8(edit->Name());
        form->mnuHideUpdateMessage.SetChecked(true);
        // With the hide item checked, the banner ends hidden after the edit even though it was
        // showing just before.
        edit->SetText(L"other");
        EXPECT_FALSE(form->labUpdateStellariumNeeded.Visible()) << WideToUtf8(edit->Name());
    }
}

TEST_F(TelescopesUpdate, ChecksSkipCommandsNotInUse) {
    form->cbUseSyncPrimaryKey.SetChecked(false);
    // Sync is off, so its check says nothing. Slew is still on, and no telescopes.json was put in
    // this folder, so it reports that Stellarium is not configured.
    EXPECT_EQ(form->Config.CheckJSONSyncSettings(dir.folder), L"");
    EXPECT_EQ(form->Config.CheckJSONSlewSettings(dir.folder), L"<br>Stellarium has not been configured for slew.");
}

}  // namespace
