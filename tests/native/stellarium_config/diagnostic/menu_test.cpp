// The "Diagnostic" menu item and the start-up run on the main window, with the check reading
// the window's own controls.
#include <gtest/gtest.h>

#include <string>

#include "DiagnosticFixture.h"
#include "dialogs/MessageDialog.h"
#include "stellarium_config/ConfigIniCheck.h"
#include "stellarium_config/DiagnosticReport.h"

namespace diagnostic_test {
namespace {

// The caption every diagnostic box carries, whatever the outcome.
const std::wstring kCaption = L"Configuration Diagnostic Report";

using DiagnosticMenu = MainWindowTest;

// The banner is made visible first so that the test proves an all-clear run hides it. The box is
// 320 wide with OK and no beep, and nothing goes to the platform's plain message box.
TEST_F(DiagnosticMenu, AllClearHidesTheBannerWithoutBeep) {
    folder.WriteConfigIni(kConfigIniAsWritten);
    WriteMatchingTelescopesJson();
    form->labUpdateStellariumNeeded.SetVisible(true);
    form->mnuDiagnostic.onClick();
    ASSERT_EQ(messages.shown.size(), 1u);
    const MsgDlgRequest& m = messages.shown[0];
    EXPECT_EQ(m.msg, Wrapped(L"Configuration appears to be OK."));
    EXPECT_EQ(m.caption, kCaption);
    EXPECT_EQ(m.width, 320);
    EXPECT_EQ(m.options, dlBUTTON_OK + dlNO_BEEP);
    EXPECT_EQ(m.defaultOption, dlBUTTON_OK);
    EXPECT_TRUE(m.useTimer);
    EXPECT_FALSE(Banner());
    EXPECT_TRUE(platform.shownMessages.empty());
}

// A finding comes as "<br>" plus the sentence inside the red font wrapping, in a 550-wide box. The
// banner shows even with the hide-update-message item checked.
TEST_F(DiagnosticMenu, FindingsShowTheReportAndTheBannerDespiteHideUpdateMessage) {
    folder.WriteConfigIni(
        "[plugins_load_at_startup]\nTelescopeControl = false\n\n[shortcuts]\nactionMove_Telescope_To_Selection_1 = "
        "Ctrl+1 F8\n");
    WriteMatchingTelescopesJson();
    form->mnuHideUpdateMessage.SetChecked(true);
    form->mnuDiagnostic.onClick();
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].msg, Wrapped(L"<br>" + sCHECK_TELESCOPECONTROL_OFF));
    EXPECT_EQ(messages.shown[0].width, 550);
    EXPECT_EQ(messages.shown[0].options, dlBUTTON_OK + dlNO_BEEP);
    EXPECT_TRUE(Banner());
}

// Run with the banner both hidden and shown: the missing-folder report leaves it exactly as it
// was. The dialog list is cleared each pass so the count is per run.
TEST_F(DiagnosticMenu, MissingFolderKeepsTheBannerAsItWas) {
    Globals.uPathStellariumConfig = folder.Path() + L"\\gone";
    for (bool shown : {false, true}) {
        form->labUpdateStellariumNeeded.SetVisible(shown);
        messages.shown.clear();
        form->Config.mnuDiagnosticClick();
        ASSERT_EQ(messages.shown.size(), 1u);
        EXPECT_EQ(messages.shown[0].msg,
                  Wrapped(L"<br>Cannot find path: " + Globals.uPathStellariumConfig +
                          L"<br>Perhaps you have not run Stellarium at least once before starting Corvane?"));
        EXPECT_EQ(messages.shown[0].width, 550);
        EXPECT_EQ(Banner(), shown);
    }
}

// The check takes the key code of the description chosen in the slew list.
TEST_F(DiagnosticMenu, CheckReadsTheWindowsControls) {
    // CheckStellariumINI takes the full file path, returns the sentence and sets the banner
    // itself.
    const std::wstring ini = folder.Path() + L"\\config.ini";
    folder.WriteConfigIni(kConfigIniAsWritten);
    EXPECT_EQ(form->Config.CheckStellariumINI(ini), L"");

    // Item 0 maps through "Num Enter=Enter" to Enter while the file binds F8, so the result is a
    // mismatch with the banner down.
    form->cmbSlewAltKey.SetItemIndex(0);  // "Num Enter": Enter
    EXPECT_EQ(form->Config.CheckStellariumINI(ini), sCHECK_SLEW_ALT_KEY_MISMATCH);
    EXPECT_FALSE(Banner());

    // No line binds selection 2, so the shortcut is missing and the banner goes up.
    form->cmbSlewPrimaryKey.SetText(L"2");
    EXPECT_EQ(form->Config.CheckStellariumINI(ini), sCHECK_SLEW_ALT_KEY_MISSING);
    EXPECT_TRUE(Banner());

    // The banner is reset so the solar finding is seen raising it. With default keys unchecked,
    // the three solar keys are now required but absent.
    form->labUpdateStellariumNeeded.SetVisible(false);
    form->mnuUseDefaultSolarHourKeys.SetChecked(false);
    EXPECT_EQ(form->Config.CheckStellariumINI(ini), sCHECK_SOLAR_HOUR_KEYS);
    EXPECT_TRUE(Banner());
    EXPECT_TRUE(platform.shownMessages.empty());
}

// Stellarium binds nothing to a key code that only a comment holds.
TEST_F(DiagnosticMenu, KeyCodeOnlyInACommentIsAFinding) {
    folder.WriteConfigIni(
        "[plugins_load_at_startup]\nTelescopeControl = true\n\n[shortcuts]\nactionMove_Telescope_To_Selection_1 = "
        "Ctrl+1 ; F8\n");
    WriteMatchingTelescopesJson();
    form->mnuDiagnostic.onClick();
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].msg, Wrapped(L"<br>Selected alternate slew key does not not match ini file."));
}

// Index -1 makes the key-code lookup throw. Its message goes to the platform's plain box, and the
// report still reads OK because the extra solar key is never tested.
TEST_F(DiagnosticMenu, NothingChosenInTheSlewListIsReportedInAPlainBox) {
    folder.WriteConfigIni(kConfigIniAsWritten + "actionAdd_Solar_Hour = 8\n");
    WriteMatchingTelescopesJson();
    form->cmbSlewAltKey.SetItemIndex(-1);
    form->Config.mnuDiagnosticClick();
    EXPECT_EQ(platform.shownMessages, std::vector<std::wstring>{L"List index out of bounds (-1)"});
    // The solar-hour keys are not tested after the failed lookup.
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].msg, Wrapped(L"Configuration appears to be OK."));
}

// Without telescopes.json the start-up run shows only general advice, 500 wide, with OK and a beep
// since dlNO_BEEP is absent, and raises the banner.
TEST_F(DiagnosticMenu, StartupRunShowsOnlyTheAdvice) {
    folder.WriteConfigIni(kConfigIniAsWritten);
    form->Config.RunInitialDiagnostic();
    ASSERT_EQ(messages.shown.size(), 1u);
    const MsgDlgRequest& m = messages.shown[0];
    EXPECT_EQ(m.msg,
              Wrapped(L"Configuration may have issues.  <br>Try the 'Diagnostic' menu item to identify the issues. "
                      L"Many issues can be fixed by using: <br>  - use the [Update Stellarium Configuration] button "
                      L"<br>  &/or <br> - start/stop Stellarium and start/stop Corvane<br>or, in extreme cases, <br> "
                      L"- Options | Delete INI files <br> "));
    EXPECT_EQ(m.caption, kCaption);
    EXPECT_EQ(m.width, 500);
    EXPECT_EQ(m.options, dlBUTTON_OK);
    EXPECT_EQ(m.defaultOption, dlBUTTON_OK);
    EXPECT_TRUE(m.useTimer);
    EXPECT_TRUE(Banner());
}

// At start-up a clean folder shows no box at all and leaves the banner hidden.
TEST_F(DiagnosticMenu, StartupRunIsSilentWhenAllIsClear) {
    folder.WriteConfigIni(kConfigIniAsWritten);
    WriteMatchingTelescopesJson();
    form->Config.RunInitialDiagnostic();
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_FALSE(Banner());
}

}  // namespace
}  // namespace diagnostic_test
