// "Update Stellarium Configuration...": its questions in their order, each way out before
// anything is written, the files it writes, and a failure of either writer stopping it with
// nothing saved.
#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "UpdateFixture.h"
#include "stellarium_config/ConfigIni.h"
#include "stellarium_config/TelescopesJson.h"
#include "stellarium_config/UpdateConfiguration.h"
#include "toolkit/IniFile.h"

namespace update_test {
namespace {

using Captions = std::vector<std::wstring>;

// Captions the update gives its message dialogs. Tests compare the ordered list of shown captions
// against these.
const std::wstring kVersion = L"Stellarium Version Check";
const std::wstring kConfiguration = L"Configuration of Stellarium";
const std::wstring kConsistency = L"Slew port number/Key number consistency";
const std::wstring kJsonError = L"telescopes.json Error";

// What Stellarium reads for a key.
std::wstring ConfigValue(const stellarium_config::StellariumIni& config, const std::wstring& section,
                         const std::wstring& key) {
    // A key that cannot be read is reported with its name, but the test goes on with the empty
    // value returned here.
    std::wstring value;
    EXPECT_TRUE(config.Read(section, key, value)) << key;
    return value;
}

// Each case lists the slew, sync and cancel pairs. firstMismatch is the index of the first pair
// whose port's fifth character differs from its key, or -1. "10100" with key 1 has '0' fifth, so
// index 0. In the fourth case pairs 1 and 2 both differ and 1 is expected. A four-digit port or an
// empty key also counts as a mismatch.
TEST(PortKeyConsistency, TheFifthCharacterOfThePortIsTheKey) {
    const struct {
        TPortsAndKeys commands;
        int firstMismatch;
    } cases[] = {
        {{{{L"10001", L"1"}, {L"10003", L"3"}, {L"10005", L"5"}}}, -1},
        {{{{L"10100", L"1"}, {L"10003", L"3"}, {L"10005", L"5"}}}, 0},
        {{{{L"10100", L"9"}, {L"10003", L"3"}, {L"10005", L"5"}}}, 0},
        {{{{L"10001", L"1"}, {L"10004", L"3"}, {L"10000", L"5"}}}, 1},
        {{{{L"10001", L"1"}, {L"10003", L"3"}, {L"10015", L"1"}}}, 2},
        {{{{L"1000", L"1"}, {L"10003", L"3"}, {L"10005", L"5"}}}, 0},
        {{{{L"10001", L""}, {L"10003", L"3"}, {L"10005", L"5"}}}, 0},
    };
    // The first two ports are streamed so a failing case can be told apart.
    for (const auto& c : cases)
        EXPECT_EQ(FirstPortKeyMismatch(c.commands), c.firstMismatch) << c.commands[0].port << c.commands[1].port;
}

// The comparison is exact: a later patch, an empty string, a trailing space or a word is refused.
TEST(StellariumVersions, OnlyTheThreeTestedOnesAreSupported) {
    for (const wchar_t* v : {L"0.14.3", L"0.15.0", L"0.15.1"}) EXPECT_TRUE(IsSupportedStellariumVersion(v)) << v;
    for (const wchar_t* v : {L"0.15.2", L"0.22.2", L"", L"0.15.1 ", L"Unknown"})
        EXPECT_FALSE(IsSupportedStellariumVersion(v)) << v;
}

// Stellarium 0.22 is not among the supported versions: going on must still give it files it
// loads (the plug-in on, telescopes.json in the plug-in's own version).
TEST_F(UpdateTest, Stellarium022AnsweredYesWritesAWorkingConfigurationAndSavesTheSettings) {
    // Besides the 0.22.2 config.ini, an existing telescopes.json of plug-in version 0.3.0 holds a
    // user slot 7, so both rewriting and clearing can be seen.
    folder.Write("Config.ini", ConfigIniOfStellarium("0.22.2"));
    folder.Write(kTelescopesJson, R"({"version": "0.3.0", "7": {"name": "Other"}})");

    EXPECT_NO_THROW(Click());

    // The order is the version question, then the update confirmation, then the question whether
    // to clear telescopes.json. All three are answered Yes.
    ASSERT_EQ(messages.Captions(), (Captions{kVersion, kConfiguration, kConfiguration}));
    const MsgDlgRequest& version = messages.shown[0];
    EXPECT_EQ(version.msg, UnsupportedVersionMessage(L"<font color=red>", L"0.22.2"));
    EXPECT_EQ(version.width, 450);
    // The button flags are summed, so the version question offers exactly Yes and No.
    EXPECT_EQ(version.options, dlBUTTON_YES + dlBUTTON_NO);
    EXPECT_FALSE(version.useTimer);
    const MsgDlgRequest& confirmation = messages.shown[1];
    EXPECT_EQ(confirmation.msg, UpdateConfirmationMessage(L"<font color=red>", ConfigFile()));
    EXPECT_EQ(confirmation.width, 500);
    EXPECT_FALSE(confirmation.useTimer);
    const MsgDlgRequest& clearing = messages.shown[2];
    EXPECT_EQ(clearing.msg, ClearTelescopesJsonQuestion(L"<font color=red>"));
    EXPECT_EQ(clearing.width, 400);
    EXPECT_EQ(clearing.defaultOption, dlBUTTON_YES);
    EXPECT_FALSE(clearing.useTimer) << "an unattended Yes would remove the user's other telescopes";

    const stellarium_config::StellariumIni config(Read("Config.ini"));
    EXPECT_EQ(ConfigValue(config, L"plugins_load_at_startup", L"TelescopeControl"), L"true");
    // After the update the plug-in is loaded at startup and [astro] flag_telescopes reads false.
    EXPECT_EQ(ConfigValue(config, L"astro", L"flag_telescopes"), L"false");
    const nlohmann::json j = TelescopesJson();
    // The version is rewritten to 0.4.1 whatever the file held before (0.3.0 here). Slot 7 is gone
    // because the clearing question was answered Yes.
    EXPECT_EQ(j.value("version", ""), "0.4.1");
    EXPECT_FALSE(j.contains("7")) << "cleared";
    const struct {
        const char* slot;
        int port;
        const char* name;
    } slots[] = {{"1", 10001, "Scope"}, {"3", 10003, "Sync"}, {"5", 10005, "Cancel"}};
    for (const auto& s : slots) {
        ASSERT_TRUE(j.contains(s.slot)) << s.slot;
        EXPECT_EQ(j[s.slot].value("tcp_port", 0), s.port);
        EXPECT_EQ(j[s.slot].value("name", ""), s.name);
        EXPECT_EQ(j[s.slot].value("host_name", ""), "localhost");
        EXPECT_EQ(j[s.slot].value("connection", ""), "local");
        EXPECT_EQ(j[s.slot].value("equinox", ""), "J2000");
    }
    EXPECT_EQ(Globals.uStellariumVersion, L"0.22.2");
    EXPECT_TRUE(SettingsSaved());
    EXPECT_FALSE(Banner());
    // After the save, the slew, sync and cancel server sockets are opened on the three ports the
    // slots were given.
    for (const wchar_t* opened : {L"ServerSocketSlew:10001", L"ServerSocketSync:10003", L"ServerSocketCancel:10005"})
        EXPECT_NE(std::find(sockets.opened.begin(), sockets.opened.end(), opened), sockets.opened.end()) << opened;
    EXPECT_TRUE(platform.dialogs.empty());
}

// Every way out before the files are touched: Stellarium's files stay as they were, the
// settings are not saved, the banner stays and no port is reopened.
TEST_F(UpdateTest, EachRefusalEndsBeforeAnythingIsWritten) {
    // answers are consumed by the shown messages in order. An answer of 0 stands for closing the
    // box without pressing a button.
    const struct {
        const char* name;
        std::function<void(UpdateTest&)> arrange;
        std::vector<int> answers;
        Captions captions;
        int width;     // of the last message
        bool timeOut;  // whether the last message closes by itself
    } cases[] = {
        {"unknown version, No", [](UpdateTest& t) { t.folder.Write("Config.ini", ConfigIniOfStellarium("")); },
         {dlBUTTON_NO}, {kVersion}, 400, false},
        {"unknown version, close box", [](UpdateTest& t) { t.folder.Write("Config.ini", ConfigIniOfStellarium("")); },
         {0}, {kVersion}, 400, false},
        {"unsupported version, No", [](UpdateTest& t) { t.folder.Write("Config.ini", ConfigIniOfStellarium("0.15.2")); },
         {dlBUTTON_NO}, {kVersion}, 450, false},
        {"port and key differ, No", [](UpdateTest& t) { t.form->editPortSlew.SetValue(10100); }, {dlBUTTON_NO},
         {kConsistency}, 400, true},
        {"confirmation, No", [](UpdateTest&) {}, {dlBUTTON_NO}, {kConfiguration}, 500, false},
        {"confirmation, close box", [](UpdateTest&) {}, {0}, {kConfiguration}, 500, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case calls SetUp here and TearDown at its end, because all cases run inside one
        // fixture instance.
        SetUp();
        c.arrange(*this);
        // Messages left by SetUp or the arrangement are cleared, so the captions compared are only
        // those of the click.
        messages.shown.clear();
        // The file is kept byte for byte to prove that no refusal writes to it.
        const std::string before = Read("Config.ini");
        messages.answers.assign(c.answers.begin(), c.answers.end());

        Click();

        EXPECT_EQ(messages.Captions(), c.captions);
        ASSERT_FALSE(messages.shown.empty());
        EXPECT_EQ(messages.shown.back().width, c.width);
        EXPECT_EQ(messages.shown.back().useTimer, c.timeOut);
        EXPECT_EQ(Read("Config.ini"), before);
        // No refusal creates telescopes.json.
        EXPECT_FALSE(Exists(kTelescopesJson));
        EXPECT_FALSE(SettingsSaved());
        // The banner stays, and no socket is opened, because the update never reached its save.
        EXPECT_TRUE(Banner());
        EXPECT_TRUE(sockets.opened.empty());
        TearDown();
    }
}

// Each arrangement makes two settings clash. The member pointer names the checkbox the update must
// uncheck to resolve the clash.
TEST_F(UpdateTest, AConflictIsShownWithItsCaptionAndEndsSilently) {
    const struct {
        const char* name;
        std::function<void(TformMain&)> arrange;
        std::wstring caption;
        tk::CheckBox TformMain::*unchecked;
    } cases[] = {
        {"ports", [](TformMain& f) { f.editPortSync.SetValue(10001); }, L"Slew port number - Error",
         &TformMain::cbUseSyncPrimaryKey},
        {"primary keys", [](TformMain& f) { f.cmbCancelPrimaryKey.SetText(L"3"); }, L"Primary Key conflict - Error",
         &TformMain::cbUseCancelPrimaryKey},
        {"alternate keys",
         [](TformMain& f) {
             f.cbUseSlewAltKey.SetChecked(true);
             f.cbUseSyncAltKey.SetChecked(true);
         },
         L"Alternate Key conflict - Error", &TformMain::cbUseSyncAltKey},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        c.arrange(*form);
        messages.shown.clear();
        const std::string before = Read("Config.ini");

        Click();

        ASSERT_EQ(messages.Captions(), Captions{c.caption});
        EXPECT_EQ(messages.shown[0].width, 450);
        EXPECT_EQ(messages.shown[0].options, dlBUTTON_OK);
        EXPECT_TRUE(messages.shown[0].useTimer);
        // rfind with position 0 only matches at the start, so this checks that the message opens
        // with the font tag.
        EXPECT_EQ(messages.shown[0].msg.rfind(L"<font color=red>", 0), 0u);
        // The pointer to member picks the checkbox of this form that the conflict must leave
        // unchecked.
        EXPECT_FALSE(((*form).*c.unchecked).Checked());
        EXPECT_EQ(Read("Config.ini"), before);
        EXPECT_FALSE(SettingsSaved());
        TearDown();
    }
}

// Sync port 10004 against key 3 and cancel port 10000 against key 5 both differ; the message still
// lists all three pairs.
TEST_F(UpdateTest, APortThatDiffersFromItsKeyIsAdvisedWithAllThreePairsAndTheTimeOutGoesOn) {
    form->editPortSync.SetValue(10004);
    form->editPortCancel.SetValue(10000);

    Click();

    ASSERT_EQ(messages.Captions(), (Captions{kConsistency, kConfiguration, kConfiguration}));
    EXPECT_EQ(messages.shown[0].msg,
              L"<font color=red>It is recommended that the ports match the key<br> (e.g. port 10004  with key 4) "
              L"<br><br>Currently you have set:  <br>   Slew Port to:    10001  Slew Key to:     1<br>   Sync Port to:  "
              L"  10004  Sync Key to:    3<br>   Cancel Port to: 10000  Cancel Key to: 5<br><br> Do you want to "
              L"continue updating the configuration anyway?</font>");
    // The consistency message has Yes as its default and closes on a timer. With no scripted
    // answer it goes on to the confirmation and the clearing question.
    EXPECT_EQ(messages.shown[0].defaultOption, dlBUTTON_YES);
    EXPECT_TRUE(SettingsSaved()) << "the time-out answers Yes";
}

TEST_F(UpdateTest, TheClearingAnswerDecidesWhetherTheUsersOtherTelescopesStay) {
    for (int answer : {dlBUTTON_YES, dlBUTTON_NO}) {
        SCOPED_TRACE(answer);
        SetUp();
        // The existing file holds a user slot 7 and a non-slot member "extra".
        folder.Write(kTelescopesJson, R"({"version": "0.4.1", "7": {"name": "Guide scope"}, "extra": 1})");
        // The first answer confirms the update; the second is the reply to the clearing question.
        messages.answers = {dlBUTTON_YES, answer};

        Click();

        const nlohmann::json j = TelescopesJson();
        // Yes removes every member the update does not write, "extra" included. No keeps both, and
        // either way slots 1, 3 and 5 are written.
        EXPECT_EQ(j.contains("7"), answer == dlBUTTON_NO);
        EXPECT_EQ(j.contains("extra"), answer == dlBUTTON_NO);
        EXPECT_TRUE(j.contains("1") && j.contains("3") && j.contains("5"));
        EXPECT_TRUE(SettingsSaved());
        TearDown();
    }
}

TEST_F(UpdateTest, WhileStellariumRunsTheRestartWarningComesAfterBothFilesAndBeforeTheSettings) {
    // A process named stellarium.exe in the scripted process list makes Stellarium count as
    // running.
    processes.processes = {{42, L"stellarium.exe"}};
    bool filesWrittenFirst = false;
    // whileOpen runs while each message is on screen. For the restart warning it records that
    // telescopes.json exists while the settings are unsaved and the banner is still shown.
    messages.whileOpen = [&](const MsgDlgRequest& r) {
        if (r.caption == L"Restart of Stellarium Required")
            filesWrittenFirst = Exists(kTelescopesJson) && !SettingsSaved() && Banner();
    };

    Click();

    ASSERT_EQ(messages.Captions(),
              (Captions{kConfiguration, kConfiguration, L"Restart of Stellarium Required"}));
    EXPECT_EQ(messages.shown[2].msg, RestartStellariumWarning(L"<font color=red>"));
    EXPECT_EQ(messages.shown[2].width, 450);
    EXPECT_TRUE(messages.shown[2].useTimer);
    EXPECT_TRUE(filesWrittenFirst);
    EXPECT_TRUE(SettingsSaved());
    EXPECT_FALSE(Banner());
}

TEST_F(UpdateTest, AMissingConfigIniCanBePickedAndItsFolderIsUsedFromThenOn) {
    // Without config.ini the update cannot read a version and has to ask for the file.
    std::filesystem::remove(WideToUtf8(tk::fs::NativePath(ConfigFile())));
    diagnostic_test::StellariumFolder picked;
    picked.Write("config.ini", ConfigIniOfStellarium("0.15.1"));
    picked.Write("modules/TelescopeControl/device_models.json", kDeviceModels);
    // The picked path is joined with a backslash, the form the open dialog hands back.
    const std::wstring pickedFile = picked.Path() + L"\\config.ini";
    int dialogs = 0;
    MainWindowHooks().executeOpenDialog = [&](const std::wstring& filter, const std::wstring&,
                                              const std::wstring& initialDir, std::wstring& fileName) {
        ++dialogs;
        EXPECT_EQ(filter, L"Stellarium Config File|Config.ini");
        EXPECT_EQ(initialDir, L"");
        fileName = pickedFile;
        return true;
    };

    // Yes to the question whether to look for the file leads to the open dialog.
    platform.dialogAnswer = tk::mrYes;
    Click();

    ASSERT_EQ(platform.dialogs.size(), 1u);
    EXPECT_EQ(platform.dialogs[0].text,
              L"The Stellarium configuration file wasn't found. \r\nDo you want to try to find it yourself?");
    EXPECT_EQ(platform.dialogs[0].type, tk::MsgDlgType::Warning);
    EXPECT_EQ(dialogs, 1);
    // Without the file the version is unknown; the question comes before the file is looked for.
    ASSERT_EQ(messages.Captions(), (Captions{kVersion, kConfiguration, kConfiguration}));
    EXPECT_EQ(messages.shown[1].msg, UpdateConfirmationMessage(L"<font color=red>", pickedFile));
    // The picked file's folder replaces the stored Stellarium folder.
    EXPECT_EQ(Globals.uPathStellariumConfig, picked.Path());
    EXPECT_TRUE(tk::fs::FileExists(picked.Path() + L"/" + Utf8ToWide(kTelescopesJson)));
    // telescopes.json is written into the picked folder and not into the one that lost its
    // config.ini.
    EXPECT_FALSE(Exists(kTelescopesJson));
    EXPECT_FALSE(Banner());
}

// The demo's Stellarium folder (demo/ of the sources) holds the files as Stellarium 0.22.2 wrote
// them with the plug-in on; answered Yes throughout, the update writes both of its files there.
TEST_F(UpdateTest, TheDemosStellariumFolderIsOneTheUpdateWorksOn) {
    // CORVANE_SOURCE_DIR points at the sources; when it is unset the demo files are looked for
    // under the current directory.
    const char* source = std::getenv("CORVANE_SOURCE_DIR");
    const auto demoFile = [&](const std::string& relative) {
        // Binary mode copies the demo files' bytes, line endings included, unchanged.
        std::ifstream in(std::string(source ? source : ".") + "/demo/" + relative, std::ios::binary);
        EXPECT_TRUE(in.good()) << relative;
        std::ostringstream out;
        out << in.rdbuf();
        return out.str();
    };
    folder.Write("Config.ini", demoFile("config.ini"));
    folder.Write("modules/TelescopeControl/device_models.json",
                 demoFile("modules/TelescopeControl/device_models.json"));
    // This checks the precondition that the copied demo config.ini really is one of Stellarium
    // 0.22.2.
    EXPECT_EQ(ConfigValue(stellarium_config::StellariumIni(Read("Config.ini")), L"main", L"version"), L"0.22.2");

    Click();

    // 0.22.2 is not supported, so the version question comes first.
    EXPECT_EQ(messages.Captions(), (Captions{kVersion, kConfiguration, kConfiguration}));
    EXPECT_EQ(ConfigValue(stellarium_config::StellariumIni(Read("Config.ini")), L"plugins_load_at_startup", L"TelescopeControl"),
              L"true");
    const nlohmann::json j = TelescopesJson();
    EXPECT_EQ(j.value("version", ""), "0.4.1");
    for (const char* slot : {"1", "3", "5"}) EXPECT_TRUE(j.contains(slot)) << slot;
    EXPECT_TRUE(SettingsSaved());
    EXPECT_FALSE(Banner());
}

// The folder is kept in one form: update after update asks about the same file and keeps and
// saves the same folder.
TEST_F(UpdateTest, UpdatesInARowKeepTheFolderAndTheFileTheyAskAbout) {
    // The three updates run on one fixture with no SetUp between them, so each starts from what
    // the last one saved.
    for (int update = 1; update <= 3; ++update) {
        SCOPED_TRACE(update);
        messages.shown.clear();

        Click();

        ASSERT_EQ(messages.Captions(), (Captions{kConfiguration, kConfiguration}));
        EXPECT_EQ(messages.shown[0].msg, UpdateConfirmationMessage(L"<font color=red>", ConfigFile()));
        EXPECT_EQ(Globals.uPathStellariumConfig, folder.Path());
        std::wstring saved;
        // The saved folder is read back from Corvane.INI under [Text Settings]
        // StellariumConfigPath.
        EXPECT_TRUE(tk::IniDocument(Read("Corvane.INI")).FindValue(L"Text Settings", L"StellariumConfigPath", saved));
        EXPECT_EQ(saved, folder.Path());
    }
}

TEST_F(UpdateTest, AMissingConfigIniNotPickedEndsWithoutWriting) {
    std::filesystem::remove(WideToUtf8(tk::fs::NativePath(ConfigFile())));
    // No to the question skips the open dialog, while Yes opens it and the hook cancels it. Both
    // paths must end the same way.
    for (const bool answerYes : {false, true}) {
        SCOPED_TRACE(answerYes);
        platform.dialogs.clear();
        messages.shown.clear();
        int dialogs = 0;
        MainWindowHooks().executeOpenDialog = [&](const std::wstring&, const std::wstring&, const std::wstring&,
                                                  std::wstring&) {
            ++dialogs;
            return false;
        };
        platform.dialogAnswer = answerYes ? tk::mrYes : tk::mrNo;

        Click();

        EXPECT_EQ(platform.dialogs.size(), 1u);
        EXPECT_EQ(dialogs, answerYes ? 1 : 0);
        // Only the version question precedes the file lookup; the update ends there.
        EXPECT_EQ(messages.Captions(), Captions{kVersion});
        // The stored folder is left as it was.
        EXPECT_EQ(Globals.uPathStellariumConfig, folder.Path());
        EXPECT_FALSE(Exists(kTelescopesJson));
        EXPECT_FALSE(SettingsSaved());
        EXPECT_TRUE(Banner());
    }
}

// A failure of either writer ends the update where it happened with a message saying what failed;
// telescopes.json is refused before config.ini is touched.
TEST_F(UpdateTest, AFailingWriterStopsTheUpdateWithNothingSaved) {
    // configWritten says whether Config.ini differs after the click. It is true only where the
    // config.ini write comes before the failing step.
    const struct {
        const char* name;
        std::function<void(UpdateTest&)> arrange;
        std::vector<int> answers;  // confirmation, clearing
        std::wstring caption;      // of the last message
        bool configWritten;
    } cases[] = {
        {"config.ini cannot be written", [](UpdateTest& t) { t.MakeReadOnly("Config.ini"); }, {}, L"Error", false},
        {"the label cannot go to telescopes.json",
         [](UpdateTest& t) { t.form->edtTelescopeLabel.SetText(L"Scope:1"); }, {}, kJsonError, false},
        {"the existing telescopes.json is no JSON",
         [](UpdateTest& t) { t.folder.Write(kTelescopesJson, "{\"1\": "); }, {dlBUTTON_YES, dlBUTTON_NO}, kJsonError,
         false},
        {"telescopes.json cannot be written",
         [](UpdateTest& t) {
             // The existing telescopes.json is valid but read-only. config.ini has already been
             // written when this write fails.
             t.folder.Write(kTelescopesJson, "{}");
             t.MakeReadOnly(kTelescopesJson);
         },
         {}, kJsonError, true},
        {"device_models.json is missing",
         [](UpdateTest& t) {
             // Without device_models.json the update ends with the generic Error caption after
             // config.ini was written.
             std::filesystem::remove(WideToUtf8(t.folder.Path()) + "/modules/TelescopeControl/device_models.json");
         },
         {}, L"Error", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        c.arrange(*this);
        messages.shown.clear();
        const std::string configBefore = Read("Config.ini");
        const std::string jsonBefore = Read(kTelescopesJson);
        messages.answers.assign(c.answers.begin(), c.answers.end());

        EXPECT_NO_THROW(Click());

        // Every case shows exactly three messages, and the third carries the failure.
        ASSERT_EQ(messages.shown.size(), 3u);
        EXPECT_EQ(messages.shown.back().caption, c.caption);
        EXPECT_EQ(Read("Config.ini") != configBefore, c.configWritten);
        // telescopes.json is unchanged in every case, also where config.ini was already rewritten.
        EXPECT_EQ(Read(kTelescopesJson), jsonBefore);
        EXPECT_FALSE(SettingsSaved());
        EXPECT_TRUE(Banner());
        EXPECT_TRUE(sockets.opened.empty());
        TearDown();
    }
}

TEST_F(UpdateTest, AFailedWriteOfTelescopesJsonNamesTheFileAndWaitsForTheUser) {
    folder.Write(kTelescopesJson, "{}");
    MakeReadOnly(kTelescopesJson);

    Click();

    ASSERT_EQ(messages.Captions(), (Captions{kConfiguration, kConfiguration, kJsonError}));
    // The message names the full path TelescopeControlFileName builds from the folder and the file
    // name.
    EXPECT_EQ(messages.shown[2].msg,
              TelescopesJsonNotWrittenMessage(L"<font color=red>",
                                              TelescopeControlFileName(folder.Path(), L"telescopes.json")));
    // Without a timer the error stays until the user closes it.
    EXPECT_FALSE(messages.shown[2].useTimer);
}

}  // namespace
}  // namespace update_test
