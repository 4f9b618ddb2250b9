// config.ini files that users changed by hand, taken through a start, the update and the
// diagnostic: Stellarium then reads what the update meant, and neither the config.ini check nor
// the diagnostic finds anything left to fix.
#include <filesystem>
#include <string>

#include "UpdateFixture.h"
#include "stellarium_config/StellariumIni.h"

namespace update_test {
namespace {

using stellarium_config::StellariumIni;

// Eleven of the fourteen cases begin with this [main] header and a supported version. The last
// three put their section/key line before it, so that line lies above the first header.
const std::string kMain = "[main]\nversion = 0.15.1\n\n";

// Each case is a file a user could have written by hand. After the update, every case must pass
// the same checks.
TEST_F(UpdateTest, AHandChangedConfigIniIsUpdatedToWhatStellariumReads) {
    const struct {
        const char* name;
        std::string file;
    } cases[] = {
        {"the switch only in a section of another letter case",
         kMain + "[Plugins_Load_At_Startup]\nTelescopeControl = true\n"},
        {"the switch's key in another letter case", kMain + "[plugins_load_at_startup]\ntelescopecontrol = true\n"},
        {"a second plug-in section",
         kMain + "[plugins_load_at_startup]\nOculars = true\n\n[video]\nfullscreen = false\n\n"
                 "[plugins_load_at_startup]\nTelescopeControl = false\n"},
        {"a second plug-in section after one that turns the switch on",
         kMain + "[plugins_load_at_startup]\nTelescopeControl = true\n\n[video]\nfullscreen = false\n\n"
                 "[plugins_load_at_startup]\nTelescopeControl = false\n"},
        {"a second plug-in section in lower case",
         kMain + "[Plugins_Load_At_Startup]\nTelescopeControl = true\n\n[plugins_load_at_startup]\nOculars = true\n"},
        {"a second shortcuts section",
         kMain + "[shortcuts]\nactionShow_Help_Window_Global = F1\n\n[video]\n\n[shortcuts]\n"
                 "actionMove_Telescope_To_Selection_1 = Ctrl+1 F9\nactionAdd_Solar_Hour = 8\n"},
        {"a second shortcuts section that binds F9",
         kMain + "[shortcuts]\nactionMove_Telescope_To_Selection_1 = Ctrl+1 Enter\n\n[video]\n\n[shortcuts]\n"
                 "actionMove_Telescope_To_Selection_1 = Ctrl+1 F9\n"},
        {"Enter, then F9 later in the same section",
         kMain + "[shortcuts]\nactionMove_Telescope_To_Selection_1 = Ctrl+1 Enter\n"
                 "actionShow_Help_Window_Global = F1\nactionMove_Telescope_To_Selection_1 = Ctrl+1 F9\n"},
        {"a comment after the switch", kMain + "[plugins_load_at_startup]\nTelescopeControl = true # on\n"},
        {"a legacy key in a second telescopes section",
         kMain + "[telescopes]\n\n[astro]\nflag_telescopes = false\n\n[telescopes]\n"
                 "1 = Meade:TCP:J2000:localhost:10001:500000\n"},
        {"the settings after a NUL byte, where Stellarium stops reading",
         kMain + std::string(16, '\0') + "[plugins_load_at_startup]\nTelescopeControl = true\n\n[shortcuts]\n"
                 "actionMove_Telescope_To_Selection_1 = Ctrl+1 Enter\n"},
        // Above the first header Stellarium reads "section/key" as the section's key.
        {"a legacy key as a section/key line above the first header", "telescopes/1 = 0\n" + kMain},
        {"an alternate cancel key as a section/key line above the first header",
         "shortcuts/actionMove_Telescope_To_Selection_5 = Ctrl+5 F8\n" + kMain},
        {"a solar-hour key as a section/key line above the first header",
         "shortcuts/actionAdd_Solar_Hour = 9\n" + kMain},
    };
    // The cases share one test body, so each case rebuilds the fixture itself. Between TearDown
    // and SetUp it removes the files the previous case left, so no case starts from another's
    // config.ini, Corvane.INI or telescopes.json.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        const std::string root = WideToUtf8(folder.Path());
        for (const char* f : {"config.ini", "Corvane.INI", kTelescopesJson}) std::filesystem::remove(root + "/" + f);
        SetUp();
        // The slew command also answers to its alternate key, Num Enter, which Corvane manages.
        form->mnuAltKeysManagedByStellarium.SetChecked(false);
        form->mnuAltKeysManagedByCorvane.SetChecked(true);
        form->Config.TestSeam().AltKeyOptions->Add(L"Num Enter=Enter");
        form->cmbSlewAltKey.SetItems({L"Num Enter"});
        form->cmbSlewAltKey.SetItemIndex(0);
        form->cbUseSlewAltKey.SetChecked(true);
        form->mnuUseDefaultSolarHourKeys.SetChecked(true);
        form->mnuUseSolarHourKeysTo258.SetChecked(false);
        // The case's text is written under the name with a capital C; the update reads and writes
        // this file.
        folder.Write("Config.ini", c.file);
        // The diagnostic names the file in lower case, as Windows finds it.
        std::filesystem::create_symlink("Config.ini", root + "/config.ini");

        // The config.ini check runs first, as it would at a start, and only then is the update
        // clicked.
        form->Config.CheckTelescopesControlIsTrue(ConfigFile());
        Click();

        // ASSERT rather than EXPECT: if the update stopped early, the value checks below would
        // only repeat that one failure.
        ASSERT_TRUE(SettingsSaved()) << "the update ran to its end";
        const std::string bytes = Read("Config.ini");
        // When the text holds no NUL, find returns npos and substr(0, npos) keeps the whole text.
        // In the NUL case only the [main] part before the sixteen NULs is kept.
        const StellariumIni config(bytes.substr(0, bytes.find('\0')));  // Stellarium reads no further
        std::wstring value;
        // The switch must read true under the lower-case section and this key spelling. This holds
        // whichever case the file used and however many plug-in sections it had, including one
        // that turned the switch off last.
        EXPECT_TRUE(config.Read(L"plugins_load_at_startup", L"TelescopeControl", value));
        EXPECT_EQ(value, L"true");
        EXPECT_TRUE(config.Read(L"shortcuts", L"actionMove_Telescope_To_Selection_1", value));
        // Cases whose file bound Ctrl+1 F9 must also end with Ctrl+1 Enter. This covers F9 in a
        // second [shortcuts] section and F9 later in the same section.
        EXPECT_EQ(value, L"Ctrl+1 Enter");
        EXPECT_FALSE(config.Holds(L"shortcuts", L"actionMove_Telescope_To_Selection_5")) << "no alternate cancel key";
        EXPECT_FALSE(config.Holds(L"shortcuts", L"actionAdd_Solar_Hour")) << "the default solar-hour keys";
        // No key at all may stay in [telescopes]. That includes a legacy numbered key in a second
        // section and the telescopes/1 line above the first header.
        EXPECT_FALSE(config.HoldsAnyKey(L"telescopes"));
        // Both return an empty string when they have nothing to report, so after the update there
        // must be nothing left to fix.
        EXPECT_EQ(form->Config.CheckStellariumINI(ConfigFile()), L"");
        EXPECT_EQ(form->Config.PerformDiagnosticReport(), L"");
        // Besides passing its checks, the update must have shown no platform message for any of
        // these files.
        EXPECT_TRUE(platform.shownMessages.empty());
    }
}

}  // namespace
}  // namespace update_test
