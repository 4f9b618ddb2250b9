// Stellarium's config.ini: the plug-in switch forced on at start, the version read, and the
// configuration update's writer, on files shaped as Stellarium writes them.
#include <string>

#include "ConfigIniFixture.h"
#include "stellarium_config/ConfigIni.h"

namespace configini_test {
namespace {

using stellarium_config::IsAltKeyCodeStorable;

// Replaces only the first occurrence. A missing text fails the test through EXPECT_NE but returns
// the string unchanged, so the remaining cases still run.
std::string Replace(std::string s, const std::string& from, const std::string& to) {
    const size_t at = s.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) s.replace(at, from.size(), to);
    return s;
}

// Matches the padded plug-in line of kStellariumConfig including its newline, so Replace swaps the
// whole line, or removes it when the replacement is "".
const std::string kSwitchLine = "TelescopeControl                       = false\n";

TEST_F(ConfigIniTest, PluginSwitchIsForcedOnOnEveryLineStellariumMightRead) {
    struct Case {
        const char* name;
        std::string before;
        // Each rewritten switch line takes the form "TelescopeControl= true"; a section added at
        // the end is preceded by a blank line.
        std::string after;  // empty: unchanged and no message
    } cases[] = {
        {"true stays", Replace(kStellariumConfig, kSwitchLine, "TelescopeControl = true\n"), ""},
        {"any case of true stays", Replace(kStellariumConfig, kSwitchLine, "TelescopeControl = TRUE\n"), ""},
        {"a comment after true is what Stellarium cuts off",
         Replace(kStellariumConfig, kSwitchLine, "TelescopeControl = True ; on\n"), ""},
        {"false", kStellariumConfig, Replace(kStellariumConfig, kSwitchLine, "TelescopeControl= true\n")},
        {"empty value", Replace(kStellariumConfig, kSwitchLine, "TelescopeControl = \n"),
         Replace(kStellariumConfig, kSwitchLine, "TelescopeControl= true\n")},
        {"no such key", Replace(kStellariumConfig, kSwitchLine, ""),
         Replace(kStellariumConfig, kSwitchLine, "TelescopeControl= true\n")},
        {"duplicate: the last line wins in Stellarium, so both are written",
         Replace(kStellariumConfig, kSwitchLine, "TelescopeControl = true\nTelescopeControl = false\n"),
         Replace(kStellariumConfig, kSwitchLine, "TelescopeControl= true\nTelescopeControl= true\n")},
        {"a key in another case is not Stellarium's switch: the switch is added after it",
         Replace(kStellariumConfig, kSwitchLine, "telescopecontrol = true\n"),
         Replace(kStellariumConfig, kSwitchLine, "telescopecontrol = true\nTelescopeControl= true\n")},
        {"a section in another case is not Stellarium's: the section is added",
         Replace(Replace(kStellariumConfig, kSwitchLine, "TelescopeControl = true\n"), "[plugins_load_at_startup]",
                 "[Plugins_Load_At_Startup]"),
         Replace(Replace(kStellariumConfig, kSwitchLine, "TelescopeControl = true\n"), "[plugins_load_at_startup]",
                 "[Plugins_Load_At_Startup]") +
             "\n[plugins_load_at_startup]\nTelescopeControl= true\n"},
        {"a second section that turns it on", kStellariumConfig + "\n[plugins_load_at_startup]\nTelescopeControl = true\n",
         ""},
        {"the switch as a section/key line above the first header, with none in the section",
         "plugins_load_at_startup/TelescopeControl = true\n" + Replace(kStellariumConfig, kSwitchLine, ""), ""},
        {"a section/key line above the first header that the section's line turns off: the section's is written",
         "plugins_load_at_startup/TelescopeControl = true\n" + kStellariumConfig,
         "plugins_load_at_startup/TelescopeControl = true\n" +
             Replace(kStellariumConfig, kSwitchLine, "TelescopeControl= true\n")},
        {"a second section that turns it off: every line of the switch is written",
         Replace(kStellariumConfig, kSwitchLine, "TelescopeControl = true\n") +
             "\n[plugins_load_at_startup]\nTelescopeControl = false\n",
         Replace(kStellariumConfig, kSwitchLine, "TelescopeControl= true\n") +
             "\n[plugins_load_at_startup]\nTelescopeControl= true\n"},
    };
    // One window serves every case: each case rewrites the file and clears the messages before the
    // check.
    TformMain& f = MakeWindow();
    for (const auto& c : cases) {
        Put(c.before);
        messages.shown.clear();
        f.Config.CheckTelescopesControlIsTrue(configFile);
        if (c.after.empty()) {
            EXPECT_EQ(Get(), c.before) << c.name;
            EXPECT_TRUE(messages.shown.empty()) << c.name;
        } else {
            EXPECT_EQ(Get(), c.after) << c.name;
            ASSERT_EQ(messages.shown.size(), 1u) << c.name;
            EXPECT_EQ(messages.shown[0].caption, L"Restart Stellarium required");
            EXPECT_EQ(messages.shown[0].msg,
                      L"<Font Color=Black>Stellarium did not have telescope control enabled. Corvane has changed the "
                      L"setting but will you need to restart Stellarium if it is running.</font>");
            // clBtnFace is the start-up background, because the settings have not been read yet.
            EXPECT_EQ(messages.shown[0].frmBackground, clBtnFace) << "start-up colours";
        }
    }
}

TEST_F(ConfigIniTest, MissingFolderOrFileIsReportedAndEndsTheProgram) {
    MakeWindow();
    tk::Application& app = tk::Application::Instance();
    const std::wstring roaming = Utf8ToWide(root_);
    // The same application-data key the form tests use; the configuration path is looked for in a
    // Stellarium folder under it.
    plain.specialFolders[26] = roaming;
    struct Case {
        const char* name;
        bool folder, file;
    } cases[] = {{"no folder", false, false}, {"no config.ini", true, false}, {"both", true, true}};
    for (const auto& c : cases) {
        // The Stellarium folder is removed for every case, so each case sees only what it creates.
        std::filesystem::remove_all(root_ + "/Stellarium");
        if (c.folder) std::filesystem::create_directory(root_ + "/Stellarium");
        if (c.file) {
            ASSERT_TRUE(tk::fs::WriteFileReplace(roaming + L"\\Stellarium\\Config.ini", kStellariumConfig));
        }
        messages.shown.clear();
        // The application is a single instance whose terminated state outlasts a case, so it is
        // reset before each one.
        app.ResetTerminated();

        // With no Stellarium folder the path comes back empty, and the call that asks for the
        // file's name is skipped.
        Globals.uPathStellariumConfig = GetStellariumConfigPath();
        EXPECT_EQ(Globals.uPathStellariumConfig, c.folder ? roaming + L"\\Stellarium" : L"") << c.name;
        if (c.folder) {
            EXPECT_EQ(GetStellariumIniName(), roaming + L"\\Stellarium\\Config.ini") << c.name;
        }

        // A missing folder and a missing config.ini both end the program and show one message; a
        // present file does neither.
        EXPECT_EQ(app.Terminated(), !c.file) << c.name;
        ASSERT_EQ(messages.shown.size(), c.file ? 0u : 1u) << c.name;
        if (c.file) continue;
        EXPECT_EQ(messages.shown[0].caption, L"Config.ini path error");
        EXPECT_EQ(messages.shown[0].width, 400);
        EXPECT_FALSE(messages.shown[0].useTimer) << c.name << ": the program ends after it, so it waits for OK";
        // With the folder present, the message names the file in lower case as "config.ini";
        // without the folder, a fixed text asks whether Stellarium has been run.
        EXPECT_EQ(messages.shown[0].msg,
                  c.folder ? L"<Font Color=Black><br>Cannot find Stellarium file: " + roaming +
                                 L"\\Stellarium\\config.ini<br><br> This is usually the case until you run and stop "
                                 L"Stellarium at least once. You should also check that the path to the config.ini "
                                 L"file is correct. Corvane will now stop to give you a chance start and stop "
                                 L"Stellarium.</font>"
                           : L"Corvane cannot continue without the path to the Stellarium config.ini<br>Have you run "
                             L"and stopped Stellarium at least once?");
    }
    // Reset once more so that later tests do not see a terminated application.
    app.ResetTerminated();
}

TEST_F(ConfigIniTest, PluginSwitchThatCannotBeWrittenIsNotReportedAsChanged) {
    TformMain& f = MakeWindow();
    Put(kStellariumConfig);
    // The read-only file cannot be rewritten, so the switch is reported neither as changed nor
    // otherwise.
    MakeReadOnly();
    f.Config.CheckTelescopesControlIsTrue(configFile);
    EXPECT_EQ(Get(), kStellariumConfig);
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(ConfigIniTest, VersionIsTheMainSectionsKeyOrUnknown) {
    struct Case {
        const char* name;
        // An empty string means no file is created for the case.
        std::string file;  // empty: no file
        std::wstring version;
    } cases[] = {
        {"Stellarium's lower-case section", kStellariumConfig, L"0.22.2"},
        {"0.15.1", "[main]\nversion = 0.15.1\n", L"0.15.1"},
        {"a comment after it", "[main]\nversion = 0.15.1 # by hand\n", L"0.15.1"},
        {"the last of two sections", "[main]\nversion = 0.15.1\n[video]\n[main]\nversion = 0.22.2\n", L"0.22.2"},
        {"a section Stellarium does not read", "[Main]\nversion = 0.15.1\n", L"Unknown"},
        {"no key", "[main]\nother = 1\n", L"Unknown"},
        {"empty key, which Stellarium ignores", "[main]\nversion =\n", L"Unknown"},
        {"no file", "", L"Unknown"},
    };
    TformMain& f = MakeWindow();
    for (const auto& c : cases) {
        // The file is removed before each case so the "no file" case really finds none.
        std::filesystem::remove(root_ + "/config.ini");
        if (!c.file.empty()) Put(c.file);
        EXPECT_EQ(f.Config.GetStellariumVersionFromINI(configFile), c.version) << c.name;
    }
    // The version read shows no message through the plain platform either.
    EXPECT_TRUE(plain.shownMessages.empty());
}

// A file with only a version: every key is new, so the file shows the order of writing.
TEST_F(ConfigIniTest, WriterWritesItsRowsInOrder) {
    TformMain& f = MakeWindow();
    // With the sync key unused, no Selection_3 line is written.
    f.cbUseSyncAltKey.SetChecked(false);
    // Position 1 is "Num Plus=+", so the cancel line is written as "Ctrl+5 +".
    f.cmbCancelAltKey.SetItemIndex(1);
    f.mnuUseDefaultSolarHourKeys.SetChecked(false);
    // This menu choice writes the solar-hour keys 8, 5 and 2 for add, return and subtract.
    f.mnuUseSolarHourKeysTo258.SetChecked(true);
    // A custom size takes the screen, position and size from the globals: 10, 20, 1024 by 700 on
    // screen 1.
    Globals.uStellariumCustom_WinSize = L"custom";
    Globals.uStellariumCustom_screen = 1;
    Globals.uStellariumCustom_x = 10;
    Globals.uStellariumCustom_y = 20;
    Globals.uStellariumCustom_w = 1024;
    Globals.uStellariumCustom_h = 700;
    Put("[main]\nversion = 0.22.2\n");

    // Each section the file lacks is appended after a blank line, in the order astro, video,
    // plug-ins, shortcuts.
    ASSERT_TRUE(f.Config.WriteStellariumConfigSettingsToIniNew(configFile));
    EXPECT_EQ(Get(),
              "[main]\nversion = 0.22.2\n"
              "\n[astro]\nflag_telescope_name= false\nflag_telescopes= false\n"
              "\n[video]\nfullscreen= false\nscreen_x=10\nscreen_y=20\nscreen_h=700\nscreen_w=1024\nscreen_number=1\n"
              "\n[plugins_load_at_startup]\nOculars= true\nTelescopeControl= true\n"
              "\n[shortcuts]\nactionMove_Telescope_To_Selection_1=Ctrl+1 Enter\n"
              "actionMove_Telescope_To_Selection_5=Ctrl+5 +\n"
              "actionAdd_Solar_Hour=8\nactionReturn_To_Current_Time=5\nactionSubtract_Solar_Hour=2\n");
    EXPECT_TRUE(messages.shown.empty());
    // After the write the global holds the file's folder, the same as root_, with no trailing
    // backslash.
    EXPECT_EQ(Globals.uPathStellariumConfig, Utf8ToWide(root_)) << "kept without a trailing backslash";
}

TEST_F(ConfigIniTest, WriterKeepsEveryByteItDoesNotWrite) {
    TformMain& f = MakeWindow();
    Put(kStellariumConfig);
    ASSERT_TRUE(f.Config.WriteStellariumConfigSettingsToIniNew(configFile));
    std::string expected = kStellariumConfig;
    // Only the keys the writer sets change, each rewritten as "key= value" without padding; every
    // other line keeps its bytes, including the comments and the non-ASCII location.
    expected = Replace(expected, "flag_telescope_name                    = true\n", "flag_telescope_name= false\n");
    expected = Replace(expected, "flag_telescopes                        = true\n", "flag_telescopes= false\n");
    expected = Replace(expected, "Oculars                                = false\n", "Oculars= true\n");
    expected = Replace(expected, kSwitchLine, "TelescopeControl= true\n");
    // The [telescopes] section goes entirely, together with the blank line after it.
    expected = Replace(expected, "[telescopes]\n1                                      = 0\n"
                                 "1_ocular_1                             = 2\n\n", "");
    // Maximized sets fullscreen and the screen number and position to 0, but leaves the stored
    // width and height lines with their padding.
    expected = Replace(expected, "fullscreen                             = false\n", "fullscreen= true\n");
    expected = Replace(expected, "screen_number                          = 0\n", "screen_number=0\n");
    expected = Replace(expected, "screen_x                               = 0\n", "screen_x=0\n");
    expected = Replace(expected, "screen_y                               = 0\n", "screen_y=0\n");
    // Each list has its first entry, Enter, chosen, and the primary keys are 1, 3 and 5, which
    // gives the three appended shortcut lines.
    expected += "\n[shortcuts]\n"
                "actionMove_Telescope_To_Selection_1=Ctrl+1 Enter\n"
                "actionMove_Telescope_To_Selection_3=Ctrl+3 Enter\n"
                "actionMove_Telescope_To_Selection_5=Ctrl+5 Enter\n";
    EXPECT_EQ(Get(), expected) << "maximized keeps the width and height; the location name is intact";
}

TEST_F(ConfigIniTest, WindowChoiceDecidesTheVideoKeys) {
    struct Case {
        const wchar_t* choice;
        const char* expectedVideo;
    } cases[] = {
        {L"maximized",
         "fullscreen= true\nscreen_h                               = 900\nscreen_number=0\n"
         "screen_w                               = 1400\nscreen_x=0\nscreen_y=0\n"},
        {L"Maximized",
         "fullscreen= true\nscreen_h                               = 900\nscreen_number=0\n"
         "screen_w                               = 1400\nscreen_x=0\nscreen_y=0\n"},
        {L"1280x1024", "fullscreen= false\nscreen_h=1024\nscreen_number=0\nscreen_w=1280\nscreen_x=100\nscreen_y=100\n"},
        {L"custom", "fullscreen= false\nscreen_h=600\nscreen_number=0\nscreen_w=800\nscreen_x=0\nscreen_y=0\n"},
        {L"big", nullptr},
        {L"1280x", nullptr},
    };
    TformMain& f = MakeWindow();
    // The video section is the last one in kStellariumConfig, so everything after its 8-character
    // header is the old section.
    const std::string oldVideo = kStellariumConfig.substr(kStellariumConfig.find("[video]\n") + 8);
    for (const auto& c : cases) {
        Put(kStellariumConfig);
        Globals.uStellariumCustom_WinSize = c.choice;
        ASSERT_TRUE(f.Config.WriteStellariumConfigSettingsToIniNew(configFile)) << c.choice;
        const std::string after = Get();
        // The 8 skips the "[video]\n" header. The span runs up to and including the newline before
        // the blank line that opens the appended shortcuts section.
        const size_t video = after.find("[video]\n") + 8;
        EXPECT_EQ(after.substr(video, after.find("\n\n", video) + 1 - video),
                  c.expectedVideo ? c.expectedVideo : oldVideo)
            << c.choice;
    }
}

TEST_F(ConfigIniTest, TelescopeShortcutLinesFollowTheAlternateKeySettings) {
    // The two Selection_3 lines give the same command twice, written with the spaced layout
    // Stellarium uses.
    const std::string earlier = "[main]\nversion = 0.22.2\n\n[shortcuts]\n"
                                "actionMove_Telescope_To_Selection_1 = Ctrl+1 Enter\n"
                                "actionMove_Telescope_To_Selection_3 = Ctrl+3 Enter\n"
                                "actionMove_Telescope_To_Selection_3 = Ctrl+3 X\n";
    // The section up to the blank line before the next one.
    auto shortcuts = [&] {
        const std::string s = Get();
        const size_t begin = s.find("[shortcuts]\n"), end = s.find("\n\n", begin);
        // When no blank line follows, the rest of the file is taken.
        return s.substr(begin, end == std::string::npos ? std::string::npos : end + 1 - begin);
    };
    TformMain& f = MakeWindow();

    // Managed by Stellarium: the lines stay as they are.
    Put(earlier);
    // Under Stellarium management the shortcut lines stay byte for byte, the duplicates and
    // spacing included.
    f.mnuAltKeysManagedByCorvane.SetChecked(false);
    f.cbUseSyncAltKey.SetChecked(false);
    ASSERT_TRUE(f.Config.WriteStellariumConfigSettingsToIniNew(configFile));
    EXPECT_EQ(shortcuts(), earlier.substr(earlier.find("[shortcuts]\n")));

    // Managed by Corvane: an unused alternate key removes every line of its command.
    f.mnuAltKeysManagedByCorvane.SetChecked(true);
    // Sync is still unused from the step before, so both Selection_3 lines go. Cancel has no line
    // to remove, and Selection_1 is rewritten in the writer's own spacing.
    f.cbUseCancelAltKey.SetChecked(false);
    ASSERT_TRUE(f.Config.WriteStellariumConfigSettingsToIniNew(configFile));
    EXPECT_EQ(shortcuts(), "[shortcuts]\nactionMove_Telescope_To_Selection_1=Ctrl+1 Enter\n");

    // A changed primary key leaves the old line and adds the new one.
    f.cmbSlewPrimaryKey.SetText(L"2");
    ASSERT_TRUE(f.Config.WriteStellariumConfigSettingsToIniNew(configFile));
    EXPECT_EQ(shortcuts(), "[shortcuts]\nactionMove_Telescope_To_Selection_1=Ctrl+1 Enter\n"
                           "actionMove_Telescope_To_Selection_2=Ctrl+2 Enter\n");
}

TEST(AltKeyCode, StorableOnlyWithoutWhatStellariumCutsOrSplits) {
    const struct {
        const wchar_t* code;
        bool storable;
    } cases[] = {
        {L"Enter", true}, {L"+", true},      {L"Num+0", true}, {L"", false},      {L"#", false},
        {L"Shift+#", false}, {L";", false}, {L"Num 0", false}, {L"Tab\t", false}, {L" Enter", false},
    };
    for (const auto& c : cases) EXPECT_EQ(IsAltKeyCodeStorable(c.code), c.storable) << c.code;
}

// Every input is checked before anything is written, and any failure leaves the whole file as it
// was and is reported to the caller.
TEST_F(ConfigIniTest, WriterFailureChangesNothing) {
    struct Case {
        const char* name;
        std::function<void(TformMain&)> arrange;
        // An empty reason means the message carries only its first sentence.
        const wchar_t* reason;  // the second line of the message, or empty
    } cases[] = {
        {"alternate code with '#'", [](TformMain& f) { f.cmbSyncAltKey.SetItemIndex(1); },
         L"The alternate Sync key code \"Shift+#\" holds a blank, \"#\" or \";\", which Stellarium cannot read in "
         L"a shortcut."},
        {"alternate code with ';'", [](TformMain& f) { f.cmbCancelAltKey.SetItemIndex(2); },
         L"The alternate Cancel key code \";\" holds a blank, \"#\" or \";\", which Stellarium cannot read in "
         L"a shortcut."},
        {"alternate code with a blank", [](TformMain& f) { f.cmbSlewAltKey.SetItemIndex(3); },
         L"The alternate Slew key code \"Num 0\" holds a blank, \"#\" or \";\", which Stellarium cannot read in "
         L"a shortcut."},
        {"alternate entry without a code", [](TformMain& f) { f.cmbSlewAltKey.SetItemIndex(4); },
         L"The alternate Slew key chosen has no key code in AlternateKeysCodes.txt."},
        {"no alternate key selected", [](TformMain& f) { f.cmbSyncAltKey.SetItemIndex(-1); },
         L"No alternate Sync key is selected."},
        {"primary key not a digit", [](TformMain& f) { f.cmbCancelPrimaryKey.SetText(L"x"); },
         L"The primary Cancel key \"x\" is not a digit from 1 to 9."},
        {"empty primary key", [](TformMain& f) { f.cmbSlewPrimaryKey.SetText(L""); },
         L"The primary Slew key \"\" is not a digit from 1 to 9."},
        {"read-only file", [this](TformMain&) { MakeReadOnly(); }, L""},
        {"write interrupted before the replace",
         [](TformMain&) { tk::fs::SetBeforeReplaceHook([](const std::wstring&) { return false; }); }, L""},
    };
    for (const auto& c : cases) {
        // Removing the file undoes the previous case's read-only mode, because deleting depends on
        // the folder's permissions.
        std::filesystem::remove(root_ + "/config.ini");
        // The hook is cleared so that only the case that sets it interrupts the replace.
        tk::fs::SetBeforeReplaceHook(nullptr);
        // The entries at positions 0 to 4 are "Enter", "Shift+#", ";", "Num 0" and an empty code,
        // which the arrange steps select by position.
        TformMain& f = MakeWindow({L"Num Enter=Enter", L"Hash=Shift+#", L"Semicolon=;", L"Num 0=Num 0", L"No code="});
        Put(kStellariumConfig);
        c.arrange(f);
        EXPECT_FALSE(f.Config.WriteStellariumConfigSettingsToIniNew(configFile)) << c.name;
        EXPECT_EQ(Get(), kStellariumConfig) << c.name;
        // The folder holds config.ini alone, so no temporary file from the replace is left behind.
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(root_), std::filesystem::directory_iterator()), 1)
            << c.name << ": no temporary file left";
        ASSERT_EQ(messages.shown.size(), 1u) << c.name;
        EXPECT_EQ(messages.shown[0].caption, L"Error");
        EXPECT_EQ(messages.shown[0].width, 320);
        const std::wstring reason = c.reason;
        // The reason, when there is one, follows the first sentence after a "<br>".
        EXPECT_EQ(messages.shown[0].msg, L"<Font Color=Black>Error writing to Stellarium config.ini file." +
                                             (reason.empty() ? L"" : L"<br>" + reason) + L"</font>")
            << c.name;
    }
}

TEST_F(ConfigIniTest, WriterWithoutTheFileSaysSoAndWritesNothing) {
    TformMain& f = MakeWindow();
    EXPECT_FALSE(f.Config.WriteStellariumConfigSettingsToIniNew(configFile));
    // The writer does not create a config.ini where none exists.
    EXPECT_FALSE(tk::fs::FileExists(configFile));
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].msg, L"<Font Color=Black>Cannot find Stellarium config.ini file.</font>");
    EXPECT_EQ(messages.shown[0].caption, L"Error");
}

}  // namespace
}  // namespace configini_test
