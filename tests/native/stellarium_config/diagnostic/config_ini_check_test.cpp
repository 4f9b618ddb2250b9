// The config.ini check on files shaped as Stellarium writes them and as users change them by
// hand: which finding wins, the exact sentences, when the banner goes up, and every value taken
// as Stellarium reads it.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "stellarium_config/ConfigIniCheck.h"
#include "toolkit/Exceptions.h"

namespace {

// Stellarium's own layout (UTF-8, sections sorted, "key<padding> = value") after an update with
// the slew alternate key "Enter" on Ctrl+1 and the default solar-hour keys.
const std::string kAstro =
    "[astro]\n"
    "flag_telescope_name                 = false\n"
    "flag_telescopes                     = false\n"
    "\n";
// kMain holds sections that no check reads; the non-ASCII UTF-8 bytes in its location name leave
// kWritten clean, so multibyte text elsewhere in the file does not disturb the reading.
const std::string kMain =
    "[main]\n"
    "version                             = 0.22.2\n"
    "\n"
    "[location_run_once]\n"
    "name                                = Z\xC3\xBCrich\n"
    "\n";
// The start-up switch is on only as the exact lower-case "true"; the cases below show that "True"
// counts as off.
const std::string kPluginsOn =
    "[plugins_load_at_startup]\n"
    "Oculars                             = true\n"
    "TelescopeControl                    = true\n"
    "\n";
// Binds Ctrl+1 Enter to selection 1, which matches the slew primary key "1" and the code "Enter"
// from Settings(). It ends the file without a blank line, so text appended after it, such as
// kSolarHours, falls inside [shortcuts].
const std::string kSlewShortcut =
    "[shortcuts]\n"
    "actionMove_Telescope_To_Selection_1 = Ctrl+1 Enter\n";
// The whole file as the update leaves it; checked with Settings() and default solar keys, it gives
// no sentence and no banner.
const std::string kWritten = kAstro + kMain + kPluginsOn + kSlewShortcut;

// The three solar-hour actions on keys 8, 5 and 2, meant to be appended after a [shortcuts]
// header. With default solar keys chosen, any one of them present is a finding. With default solar
// keys not chosen, all three must be present with a non-empty value.
const std::string kSolarHours =
    "actionAdd_Solar_Hour                = 8\n"
    "actionReturn_To_Current_Time        = 5\n"
    "actionSubtract_Solar_Hour           = 2\n";

// A plug-in section with one caller-supplied line. The trailing blank line keeps the next header
// apart from it.
std::string Plugins(const std::string& telescopeControlLine) {
    return "[plugins_load_at_startup]\n" + telescopeControlLine + "\n\n";
}
// A [shortcuts] section holding only the selection-1 slew action. Because nothing follows, lines
// appended after it stay in this section.
std::string Shortcut(const std::string& value) {
    return "[shortcuts]\nactionMove_Telescope_To_Selection_1 = " + value + "\n";
}

// Baseline settings that match kWritten. The key code comes from a callable, so a test can see
// whether the lookup runs at all or make it throw.
TConfigIniCheckSettings Settings(const std::wstring& code = L"Enter") {
    TConfigIniCheckSettings s;
    s.useSlewAltKey = true;
    s.slewPrimaryKey = L"1";
    s.useDefaultSolarHourKeys = true;
    s.slewAltKeyCode = [code] { return code; };
    return s;
}

// Parses the bytes as Stellarium's ini file and checks it. Passing nullptr to CheckConfigIni
// instead, as NoFileFindsOnlyTheSwitch does, stands for no file at all.
TConfigIniCheck Check(const std::string& bytes, const TConfigIniCheckSettings& settings) {
    const stellarium_config::StellariumIni file(bytes);
    return CheckConfigIni(&file, settings);
}

// Pins each sentence character for character, spacing and embedded line breaks included. The menu
// and report tests compare against these constants, so changing one changes what the user reads.
TEST(ConfigIniCheck, SentencesAreTheProgramsOwnText) {
    EXPECT_EQ(sCHECK_LEGACY_TELESCOPES,
              L"There are previous configurations that still exist in \nStellarium's config.ini that need to be "
              L"fixed with the Update button.");
    EXPECT_EQ(sCHECK_TELESCOPECONTROL_OFF,
              L"Stellarium has been run once  but needs to be configured for Corvane.\nStellarium's config.ini "
              L"needs to be fixed with the Update button.");
    EXPECT_EQ(sCHECK_SLEW_ALT_KEY_MISSING, L"Slew Alternate key not properly configured.");
    EXPECT_EQ(sCHECK_SLEW_ALT_KEY_MISMATCH, L"Selected alternate slew key does not not match ini file.");
    EXPECT_EQ(sCHECK_SOLAR_HOUR_KEYS, L"Solar Alternate keys not properly configured.");
}

// Each case expects the single highest-ranking sentence. By these cases the ranking is legacy
// telescopes, then switch off, then solar keys, then the slew key. The banner is raised by the
// solar and missing-slew tests even when a higher finding supplies the sentence. For example, a
// legacy entry in a file with an empty [shortcuts] gives the legacy sentence with the banner up.
TEST(ConfigIniCheck, FindingsAndTheirPrecedence) {
    const std::string solarOn258 = kAstro + kMain + kPluginsOn + kSlewShortcut + kSolarHours;
    // A keyed value in a [telescopes] section is a legacy finding; the cases show that a key with
    // an empty value is not.
    const std::string legacyTelescope = "[telescopes]\n1 = Meade:TCP:J2000:localhost:10001:500000\n\n";
    struct Case {
        const char* name;
        std::string file;
        bool defaultSolarKeys;
        // nullptr means the check must return an empty sentence.
        const std::wstring* sentence;  // nullptr: nothing found
        bool banner;
    } cases[] = {
        {"as the update writes it", kWritten, true, nullptr, false},
        {"as the update writes it, keys 2 5 8", solarOn258, false, nullptr, false},
        {"keys 2 5 8 with any values", kAstro + kPluginsOn + kSlewShortcut +
                                           "actionAdd_Solar_Hour = Q\nactionReturn_To_Current_Time = 0\n"
                                           "actionSubtract_Solar_Hour = \" \"\n",
         false, nullptr, false},
        {"keys 2 5 8, one empty: Stellarium ignores it", kAstro + kPluginsOn + kSlewShortcut +
                                           "actionAdd_Solar_Hour = 8\nactionReturn_To_Current_Time =\n"
                                           "actionSubtract_Solar_Hour = 2\n",
         false, &sCHECK_SOLAR_HOUR_KEYS, true},
        {"default keys, the solar keys empty: Stellarium ignores them",
         kWritten + "actionAdd_Solar_Hour =\nactionReturn_To_Current_Time = # 5\n", true, nullptr, false},
        {"the start-up switch's True is not enough", kAstro + Plugins("TelescopeControl = True") + kSlewShortcut,
         true, &sCHECK_TELESCOPECONTROL_OFF, false},
        {"switch false", kAstro + Plugins("TelescopeControl = false") + kSlewShortcut, true,
         &sCHECK_TELESCOPECONTROL_OFF, false},
        {"no switch", kAstro + Plugins("Oculars = true") + kSlewShortcut, true, &sCHECK_TELESCOPECONTROL_OFF, false},
        {"switch in another letter case is not Stellarium's", kAstro + Plugins("telescopecontrol= true") + kSlewShortcut,
         true, &sCHECK_TELESCOPECONTROL_OFF, false},
        {"legacy telescope entry", legacyTelescope + kWritten, true, &sCHECK_LEGACY_TELESCOPES, false},
        {"legacy ocular key", "[telescopes]\n1_ocular_0 = 1\n\n" + kWritten, true, &sCHECK_LEGACY_TELESCOPES, false},
        {"legacy key without a value is no setting", "[telescopes]\n1_ocular_0 =\n\n" + kWritten, true, nullptr,
         false},
        {"legacy flag true", "[astro]\nflag_telescopes = true\n\n" + kMain + kPluginsOn + kSlewShortcut, true,
         &sCHECK_LEGACY_TELESCOPES, false},
        {"legacy flag TRUE", "[astro]\nflag_telescope_name = TRUE\n\n" + kPluginsOn + kSlewShortcut, true,
         &sCHECK_LEGACY_TELESCOPES, false},
        {"legacy flag 2", "[astro]\nflag_telescopes = 2\n\n" + kPluginsOn + kSlewShortcut, true,
         &sCHECK_LEGACY_TELESCOPES, false},
        {"flag 0", "[astro]\nflag_telescopes = 0\n\n" + kPluginsOn + kSlewShortcut, true, nullptr, false},
        {"flag other text", "[astro]\nflag_telescopes = yes\n\n" + kPluginsOn + kSlewShortcut, true, nullptr, false},
        {"legacy outranks a missing slew key, banner still up",
         legacyTelescope + kAstro + kPluginsOn + "[shortcuts]\n", true, &sCHECK_LEGACY_TELESCOPES, true},
        {"legacy outranks switch off", legacyTelescope + Plugins("TelescopeControl = false"), true,
         &sCHECK_LEGACY_TELESCOPES, true},
        {"switch off outranks solar keys", Plugins("TelescopeControl = false") + kSlewShortcut + kSolarHours, true,
         &sCHECK_TELESCOPECONTROL_OFF, true},
        {"solar keys present though default chosen", kWritten + kSolarHours, true, &sCHECK_SOLAR_HOUR_KEYS, true},
        {"one solar key present though default chosen", kWritten + "actionAdd_Solar_Hour = 8\n", true,
         &sCHECK_SOLAR_HOUR_KEYS, true},
        {"a solar key missing with 2 5 8", kWritten + "actionAdd_Solar_Hour = 8\nactionSubtract_Solar_Hour = 2\n",
         false, &sCHECK_SOLAR_HOUR_KEYS, true},
        {"solar outranks slew", kAstro + kPluginsOn + "[shortcuts]\n" + kSolarHours, true, &sCHECK_SOLAR_HOUR_KEYS,
         true},
        {"slew shortcut missing", kAstro + kPluginsOn + "[shortcuts]\nactionMove_Telescope_To_Selection_3 = Ctrl+3\n",
         true, &sCHECK_SLEW_ALT_KEY_MISSING, true},
        {"no shortcuts section", kAstro + kPluginsOn, true, &sCHECK_SLEW_ALT_KEY_MISSING, true},
        {"slew shortcut without the key", kAstro + kPluginsOn + Shortcut("Ctrl+1"), true,
         &sCHECK_SLEW_ALT_KEY_MISMATCH, false},
        {"slew shortcut of blanks: Stellarium ignores it", kAstro + kPluginsOn + Shortcut(" "), true,
         &sCHECK_SLEW_ALT_KEY_MISSING, true},
    };
    // Every case starts from Settings() and changes only the solar choice, so the slew test always
    // looks for Enter on selection 1.
    for (const Case& c : cases) {
        TConfigIniCheckSettings settings = Settings();
        settings.useDefaultSolarHourKeys = c.defaultSolarKeys;
        const TConfigIniCheck r = Check(c.file, settings);
        EXPECT_EQ(r.sentence, c.sentence ? *c.sentence : std::wstring()) << c.name;
        EXPECT_EQ(r.showBanner, c.banner) << c.name;
        // The lookup never throws here, so error stays empty; FailedLookupStopsTheKeyTestsOnly
        // covers the throwing case.
        EXPECT_EQ(r.error, L"") << c.name;
    }
}

// The slew shortcut is searched as text without regard to letter case, and a '#' or ';' tail is
// left out as Stellarium leaves it out; a shortcut left empty by that is none.
TEST(ConfigIniCheck, SlewShortcutAsStellariumReadsIt) {
    // A named empty sentence, so a case can bind to it by reference.
    const std::wstring none;
    struct Case {
        const char* value;
        const wchar_t* code;
        // Held by reference so that the banner expectation can tell the constants apart by address
        // rather than by text.
        const std::wstring& sentence;
    } cases[] = {
        {"Ctrl+1 Enter", L"Enter", none},
        {"ctrl+1 enter", L"Enter", none},
        {"Ctrl+1 F10", L"F1", none},
        {"F8", L"F8", none},
        {"Ctrl+1 `", L"`", none},
        {"Ctrl+1 +", L"+", none},
        {"Ctrl+1 F8 ; set by hand", L"F8", none},
        {"Ctrl+1 F8# set by hand", L"F8", none},
        {"Ctrl+1F8", L"F8", sCHECK_SLEW_ALT_KEY_MISMATCH},
        {"Ctrl+1 F9", L"F8", sCHECK_SLEW_ALT_KEY_MISMATCH},
        {"Ctrl+1 # F8", L"F8", sCHECK_SLEW_ALT_KEY_MISMATCH},
        {"Ctrl+1 ; F8", L"F8", sCHECK_SLEW_ALT_KEY_MISMATCH},
        {"Ctrl+1;F8", L"F8", sCHECK_SLEW_ALT_KEY_MISMATCH},
        {"# Ctrl+1 F8", L"F8", sCHECK_SLEW_ALT_KEY_MISSING},
        {"; F8", L"F8", sCHECK_SLEW_ALT_KEY_MISSING},
    };
    // The file has only the switch and the slew line, so any sentence comes from the slew test
    // alone.
    for (const Case& c : cases) {
        const TConfigIniCheck r = Check(kAstro + kPluginsOn + Shortcut(c.value), Settings(c.code));
        EXPECT_EQ(r.sentence, c.sentence) << c.value;
        // Only a missing shortcut raises the banner; a mismatch reports its sentence with the
        // banner down. Per the cases, "Ctrl+1 F10" passes for F1, yet "Ctrl+1F8" fails for F8. A
        // '#' or ';' cuts the value even without a space before it, so "# Ctrl+1 F8" is empty and
        // counts as missing.
        EXPECT_EQ(r.showBanner, &c.sentence == &sCHECK_SLEW_ALT_KEY_MISSING) << c.value;
    }
}

// The action looked up follows the primary key: with "3", kWritten's selection-1 line does not
// count and the finding is "missing".
TEST(ConfigIniCheck, SlewShortcutFollowsThePrimaryKeyAndNamesMatchWithCase) {
    TConfigIniCheckSettings s = Settings();
    s.slewPrimaryKey = L"3";
    EXPECT_EQ(Check(kWritten, s).sentence, sCHECK_SLEW_ALT_KEY_MISSING);
    EXPECT_EQ(Check(kAstro + kPluginsOn + "[shortcuts]\nactionMove_Telescope_To_Selection_3 = Ctrl+3 Enter\n", s)
                  .sentence,
              L"");
    // Unlike the value, the section name is compared with letter case, so [Shortcuts] is a
    // different section and the action is missing.
    EXPECT_EQ(Check(kAstro + kPluginsOn + "[Shortcuts]\nactionMove_Telescope_To_Selection_3 = Ctrl+3 Enter\n", s)
                  .sentence,
              sCHECK_SLEW_ALT_KEY_MISSING);
    // The action name is also compared with case, so the upper-case name is not found.
    EXPECT_EQ(Check(kAstro + kPluginsOn + "[shortcuts]\nACTIONMOVE_TELESCOPE_TO_SELECTION_3 = Ctrl+3 Enter\n", s)
                  .sentence,
              sCHECK_SLEW_ALT_KEY_MISSING);
}

// Files changed by hand in ways where Stellarium reads something else than a profile reader
// would: the check follows Stellarium.
TEST(ConfigIniCheck, HandChangedFilesAreCheckedAsStellariumReadsThem) {
    // An earlier [shortcuts] section without the slew action. The later section with the same name
    // still supplies it, so same-named sections are read together and the last value of a key
    // wins.
    const std::string shortcutsFirst = "[shortcuts]\nactionShow_Help_Window_Global = F1\n\n";
    struct Case {
        const char* name;
        std::string file;
        const std::wstring* sentence;  // nullptr: nothing found
    } cases[] = {
        {"the switch only in a section of another letter case",
         kAstro + "[Plugins_Load_At_Startup]\nTelescopeControl = true\n\n" + kSlewShortcut,
         &sCHECK_TELESCOPECONTROL_OFF},
        {"the switch's key in another letter case", kAstro + Plugins("telescopecontrol = true") + kSlewShortcut,
         &sCHECK_TELESCOPECONTROL_OFF},
        {"a second plug-in section turns the switch off", kPluginsOn + Plugins("TelescopeControl = false") + kSlewShortcut,
         &sCHECK_TELESCOPECONTROL_OFF},
        {"a second plug-in section turns the switch on", Plugins("TelescopeControl = false") + kAstro + kPluginsOn +
                                                              kSlewShortcut,
         nullptr},
        {"a second plug-in section in lower case adds the switch",
         "[plugins_load_at_startup]\nOculars = true\n\n" + kAstro + Plugins("TelescopeControl = true") + kSlewShortcut,
         nullptr},
        {"the slew shortcut in a second shortcuts section", shortcutsFirst + kAstro + kPluginsOn + kSlewShortcut,
         nullptr},
        {"a second shortcuts section binds another key", kSlewShortcut + "\n" + kAstro + kPluginsOn + Shortcut("Ctrl+1 F9"),
         &sCHECK_SLEW_ALT_KEY_MISMATCH},
        {"the last of two slew lines binds F9", kAstro + kPluginsOn + kSlewShortcut +
                                                    "actionShow_Help_Window_Global = F1\n"
                                                    "actionMove_Telescope_To_Selection_1 = Ctrl+1 F9\n",
         &sCHECK_SLEW_ALT_KEY_MISMATCH},
        {"the last of two slew lines binds Enter", kAstro + kPluginsOn + Shortcut("Ctrl+1 F9") +
                                                       "actionMove_Telescope_To_Selection_1 = Ctrl+1 Enter\n",
         nullptr},
        {"a comment after the switch", kAstro + Plugins("TelescopeControl = true # on") + kSlewShortcut, nullptr},
        {"the switch as a section/key line above the first header",
         "plugins_load_at_startup/TelescopeControl = true\n" + kAstro + Plugins("Oculars = true") + kSlewShortcut,
         nullptr},
        {"a section/key line above the first header that the section turns off",
         "plugins_load_at_startup/TelescopeControl = true\n" + kAstro + Plugins("TelescopeControl = false") +
             kSlewShortcut,
         &sCHECK_TELESCOPECONTROL_OFF},
        {"a legacy key in a second telescopes section",
         "[telescopes]\n\n" + kWritten + "\n[telescopes]\n1 = Meade:TCP:J2000:localhost:10001:500000\n",
         &sCHECK_LEGACY_TELESCOPES},
    };
    // All cases use the baseline settings, default solar keys included.
    for (const Case& c : cases) {
        const TConfigIniCheck r = Check(c.file, Settings());
        EXPECT_EQ(r.sentence, c.sentence ? *c.sentence : std::wstring()) << c.name;
    }
}

// With the alternate key unused, a missing or a mismatching shortcut gives no sentence.
TEST(ConfigIniCheck, NoSlewFindingWhileTheAltKeyIsNotUsed) {
    TConfigIniCheckSettings s = Settings();
    s.useSlewAltKey = false;
    bool asked = false;
    s.slewAltKeyCode = [&asked] {
        asked = true;
        return std::wstring(L"F8");
    };
    EXPECT_EQ(Check(kAstro + kPluginsOn + "[shortcuts]\n", s).sentence, L"");
    EXPECT_EQ(Check(kAstro + kPluginsOn + Shortcut("Ctrl+1 F9"), s).sentence, L"");
    // The lookup never runs while the alternate key is unused, so a failing lookup cannot surface
    // there.
    EXPECT_FALSE(asked);
}

// With no file only the switch test fails, and no key test raises the banner.
TEST(ConfigIniCheck, NoFileFindsOnlyTheSwitch) {
    const TConfigIniCheck r = CheckConfigIni(nullptr, Settings());
    EXPECT_EQ(r.sentence, sCHECK_TELESCOPECONTROL_OFF);
    EXPECT_FALSE(r.showBanner);
}

// A failed key-code lookup stops the key tests; what was read before it still decides.
TEST(ConfigIniCheck, FailedLookupStopsTheKeyTestsOnly) {
    TConfigIniCheckSettings s = Settings();
    // The thrown message is expected in error, not thrown on to the caller.
    s.slewAltKeyCode = []() -> std::wstring { throw Exception(L"List index out of bounds (-1)"); };
    // The solar-hour keys would be a finding, but their test never runs.
    TConfigIniCheck r = Check(kWritten + kSolarHours, s);
    EXPECT_EQ(r.error, L"List index out of bounds (-1)");
    EXPECT_EQ(r.sentence, L"");
    EXPECT_FALSE(r.showBanner);

    // The legacy test is decided before the lookup, so its sentence survives the failure alongside
    // the error.
    r = Check("[telescopes]\n2 = x\n\n" + kWritten, s);
    EXPECT_EQ(r.error, L"List index out of bounds (-1)");
    EXPECT_EQ(r.sentence, sCHECK_LEGACY_TELESCOPES);

    // The switch test also comes before the lookup, so it still reports.
    r = Check(kAstro + Plugins("TelescopeControl = false") + kSlewShortcut, s);
    EXPECT_EQ(r.sentence, sCHECK_TELESCOPECONTROL_OFF);
}

}  // namespace
