// The solar-hour and function-key shortcut items of the "Alt Keys" menu: what they write into
// Stellarium's config.ini and what they tell the user.
#include <string>

#include "ConfigIniFixture.h"
#include "stellarium_config/StellariumIni.h"

namespace configini_test {
namespace {

// The caption expected on every solar-hour confirmation below.
const std::wstring kSolar = L"Solar Hours shortcut keys";
// The ten global window shortcuts the function-key items write. The removal test reads each one
// back.
const wchar_t* const kWindowShortcuts[] = {
    L"actionShow_Help_Window_Global",      L"actionShow_Configuration_Window_Global",
    L"actionShow_Search_Window_Global",    L"actionShow_SkyView_Window_Global",
    L"actionShow_DateTime_Window_Global",  L"actionShow_Location_Window_Global",
    L"actionShow_Shortcuts_Window_Global", L"actionShow_AstroCalc_Window_Global",
    L"actionSet_Full_Screen_Global",       L"actionShow_ScriptConsole_Window_Global",
};
const std::wstring k258 =
    L"<Font Color=Black>You are setting the alternate keys for the solar hours to use 2 for minus 1 hour, 5 to set "
    L"to current time and 8 for plus 1 hour. This option is geared towards the use of the numeric key pad on a "
    L"full size keyboard. You will need to restart Stellarium.</font>";
const std::wstring kDefault =
    L"<Font Color=Black>You are setting the \"Use Default keys\" for the solar hours. You will need to restart "
    L"Stellarium.</font>";

TEST_F(ConfigIniTest, SolarHourItemsWriteTheKeysAndConfirmOnce) {
    TformMain& f = MakeWindow();
    // The present solar-hour line is spaced and a help line follows it, so the result shows the
    // write rule. The present key is rewritten in place as "key=value", the two absent keys go
    // after the section's last key line, and the help line keeps its bytes.
    Put(kStellariumConfig + "\n[shortcuts]\nactionAdd_Solar_Hour = Shift+]\nactionShow_Help_Window_Global = F1\n");

    f.mnuUseSolarHourKeysTo258.Click();
    EXPECT_EQ(Get(), kStellariumConfig +
                         "\n[shortcuts]\nactionAdd_Solar_Hour=8\nactionShow_Help_Window_Global = F1\n"
                         "actionReturn_To_Current_Time=5\nactionSubtract_Solar_Hour=2\n");
    // The clicked item is checked and its counterpart unchecked, so the pair acts as one choice.
    EXPECT_TRUE(f.mnuUseSolarHourKeysTo258.Checked());
    EXPECT_FALSE(f.mnuUseDefaultSolarHourKeys.Checked());

    // A second click writes nothing: the keys removed by hand stay removed.
    Put(kStellariumConfig);
    // The check mark decides, not the file: an item already checked answers "already enabled" and
    // leaves the file without the keys.
    f.mnuUseSolarHourKeysTo258.Click();
    EXPECT_EQ(Get(), kStellariumConfig);

    Put(kStellariumConfig + "\n[shortcuts]\nactionAdd_Solar_Hour = 9\nactionSubtract_Solar_Hour = 1\n");
    // The default item deletes every solar-hour key line, including the two set by hand, and
    // leaves only the header.
    f.mnuUseDefaultSolarHourKeys.Click();
    EXPECT_EQ(Get(), kStellariumConfig + "\n[shortcuts]\n");
    EXPECT_TRUE(f.mnuUseDefaultSolarHourKeys.Checked());
    EXPECT_FALSE(f.mnuUseSolarHourKeysTo258.Checked());

    // Three boxes, in click order. All share the caption and the width of 320, and none goes to
    // the plain message box used for errors.
    ASSERT_EQ(messages.shown.size(), 3u);
    EXPECT_EQ(messages.shown[0].msg, k258);
    EXPECT_EQ(messages.shown[1].msg, L"<Font Color=Black>This option is already enabled.</font>");
    EXPECT_EQ(messages.shown[2].msg, kDefault);
    for (const auto& m : messages.shown) {
        EXPECT_EQ(m.caption, kSolar);
        EXPECT_EQ(m.width, 320);
    }
    EXPECT_TRUE(plain.shownMessages.empty());
}

// Stellarium ignores a blank shortcut value and keeps the default keys; the value "" is its own
// way of saying "no shortcut".
TEST_F(ConfigIniTest, FunctionKeyItemsRemoveAllButSearchAndRestoreAllTen) {
    TformMain& f = MakeWindow();
    Put(kStellariumConfig + "\n[shortcuts]\nactionShow_Location_Window_Global = F6\n");

    // The item is hidden from the menu, so its handler on the config panel is called directly.
    f.Config.mnuRemoveAllDefaultFunctionKeyShortcutsClick();  // the item is hidden
    // The present location line is rewritten in place and the other nine follow in list order.
    // Each gets the two-character value "" except search, which gets Ctrl+F.
    EXPECT_EQ(Get(), kStellariumConfig +
                         "\n[shortcuts]\nactionShow_Location_Window_Global=\"\"\n"
                         "actionShow_Help_Window_Global=\"\"\nactionShow_Configuration_Window_Global=\"\"\n"
                         "actionShow_Search_Window_Global=Ctrl+F\nactionShow_SkyView_Window_Global=\"\"\n"
                         "actionShow_DateTime_Window_Global=\"\"\nactionShow_Shortcuts_Window_Global=\"\"\n"
                         "actionShow_AstroCalc_Window_Global=\"\"\nactionSet_Full_Screen_Global=\"\"\n"
                         "actionShow_ScriptConsole_Window_Global=\"\"\n");
    // Parsing the result again checks that each key yields a value rather than a blank that would
    // be skipped.
    const stellarium_config::StellariumIni removed(Get());
    for (const wchar_t* key : kWindowShortcuts) {
        std::wstring value;
        EXPECT_TRUE(removed.Read(L"shortcuts", key, value)) << WideToUtf8(key) << ": Stellarium reads a value";
        EXPECT_EQ(value, std::wstring(key) == L"actionShow_Search_Window_Global" ? L"Ctrl+F" : L"\"\"");
    }

    f.Config.mnuRestoreAllDefaultFunctionKeyShortcutsClick();
    // Restoring deletes all ten lines and leaves only the header.
    EXPECT_EQ(Get(), kStellariumConfig + "\n[shortcuts]\n");

    ASSERT_EQ(messages.shown.size(), 2u);
    EXPECT_EQ(messages.shown[0].msg,
              L"<Font Color=Black>You are setting the option to remove all default function keys shortcuts. You "
              L"will need to restart Stellarium.</font>");
    EXPECT_EQ(messages.shown[1].msg,
              L"<Font Color=Black>You are restoring all default function keys shortcuts. You will need to restart "
              L"Stellarium.</font>");
    // The function-key boxes carry their own caption.
    EXPECT_EQ(messages.shown[1].caption, L"Function shortcut keys");
}

// Without the file or with a write that fails the user is told what failed, and is not told to
// restart Stellarium for a change that never happened.
TEST_F(ConfigIniTest, ShortcutItemsConfirmOnlyAfterTheWrite) {
    struct Case {
        const char* name;
        bool file, readOnly;
        std::wstring shown;
    } cases[] = {
        {"missing file", false, false, L"Cannot find Stellarium file: "},
        {"write refused", true, true, L"Unable to write to "},
    };
    for (const auto& c : cases) {
        TformMain& f = MakeWindow();
        // Each case starts without config.ini, then creates the file or makes it read-only as the
        // row says.
        std::filesystem::remove(root_ + "/config.ini");
        if (c.file) Put(kStellariumConfig);
        if (c.readOnly) MakeReadOnly();
        // Cleared so that only the click's own messages are compared.
        plain.shownMessages.clear();
        f.mnuUseSolarHourKeysTo258.Click();
        // Neither failure shows a confirmation. Instead, one plain message names the failure and
        // the config file path.
        EXPECT_TRUE(messages.shown.empty()) << c.name;
        EXPECT_EQ(plain.shownMessages, std::vector<std::wstring>{c.shown + configFile}) << c.name;
        // The click creates no missing file, and a read-only file keeps its bytes.
        EXPECT_EQ(tk::fs::FileExists(configFile), c.file) << c.name;
        if (c.file) {
            EXPECT_EQ(Get(), kStellariumConfig) << c.name;
        }
    }
}

// A write that fails leaves both marks as they were: the marks keep saying what the file holds,
// and once the file can be written again the same click writes it instead of answering "This
// option is already enabled.".
TEST_F(ConfigIniTest, AFailedShortcutWritePutsTheMarksBack) {
    // Each row names the item clicked, its counterpart, the panel handler behind the item, and a
    // text the successful write must leave. An empty text matches any file, since find of ""
    // returns 0.
    const struct {
        tk::MenuItem TformMain::*clicked;
        tk::MenuItem TformMain::*other;
        void (TConfigPanel::*click)();
        const char* written;
    } items[] = {
        {&TformMain::mnuUseSolarHourKeysTo258, &TformMain::mnuUseDefaultSolarHourKeys,
         &TConfigPanel::mnuUseSolarHourKeysTo258Click, "actionAdd_Solar_Hour=8"},
        {&TformMain::mnuUseDefaultSolarHourKeys, &TformMain::mnuUseSolarHourKeysTo258,
         &TConfigPanel::mnuUseDefaultSolarHourKeysClick, ""},
        {&TformMain::mnuRemoveAllDefaultFunctionKeyShortcuts, &TformMain::mnuRestoreAllDefaultFunctionKeyShortcuts,
         &TConfigPanel::mnuRemoveAllDefaultFunctionKeyShortcutsClick, "actionShow_Help_Window_Global=\"\""},
        {&TformMain::mnuRestoreAllDefaultFunctionKeyShortcuts, &TformMain::mnuRemoveAllDefaultFunctionKeyShortcuts,
         &TConfigPanel::mnuRestoreAllDefaultFunctionKeyShortcutsClick, ""},
    };
    for (const auto& item : items) {
        TformMain& f = MakeWindow();
        SCOPED_TRACE(WideToUtf8((f.*item.clicked).Caption()));
        (f.*item.clicked).SetChecked(false);
        (f.*item.other).SetChecked(true);
        const std::string before =
            kStellariumConfig + "\n[shortcuts]\nactionAdd_Solar_Hour = 9\nactionShow_Help_Window_Global = F1\n";
        Put(before);
        // The file is locked after writing before, so the handler's write fails.
        MakeReadOnly();
        messages.shown.clear();
        plain.shownMessages.clear();

        (f.Config.*item.click)();
        // After the failed write, both marks are as they were set before the click.
        EXPECT_FALSE((f.*item.clicked).Checked());
        EXPECT_TRUE((f.*item.other).Checked());
        EXPECT_EQ(plain.shownMessages, std::vector<std::wstring>{L"Unable to write to " + configFile});
        EXPECT_TRUE(messages.shown.empty());
        EXPECT_EQ(Get(), before);

        // With write permission back, the same handler must now write. Its mark stayed unchecked,
        // so it does not answer "already enabled".
        ASSERT_EQ(chmod((root_ + "/config.ini").c_str(), 0644), 0);
        (f.Config.*item.click)();
        EXPECT_TRUE((f.*item.clicked).Checked());
        EXPECT_FALSE((f.*item.other).Checked());
        ASSERT_EQ(messages.shown.size(), 1u);
        EXPECT_EQ(messages.shown[0].msg.find(L"already enabled"), std::wstring::npos);
        EXPECT_NE(Get(), before);
        EXPECT_NE(Get().find(item.written), std::string::npos);
    }
}

// The items write to the file found at start-up, whatever file an update wrote since.
TEST_F(ConfigIniTest, ShortcutItemsWriteTheFileFoundAtStartUp) {
    TformMain& f = MakeWindow();
    Put(kStellariumConfig);
    // A second file with the same contents, which the update below writes.
    const std::wstring other = Utf8ToWide(root_) + L"\\other.ini";
    ASSERT_TRUE(tk::fs::WriteFileReplace(other, kStellariumConfig));
    // Even after an update has written other.ini, the click must still change config.ini, the file
    // found when the window was made.
    ASSERT_TRUE(f.Config.WriteStellariumConfigSettingsToIniNew(other));
    f.mnuUseSolarHourKeysTo258.Click();
    EXPECT_NE(Get().find("actionAdd_Solar_Hour=8"), std::string::npos);
}

}  // namespace
}  // namespace configini_test
