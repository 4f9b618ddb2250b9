/*
 * Moves the window's settings between the live controls and Globals and the settings file, by way
 * of a TCorvaneSettings record and the single key table kKeys. On writing, GatherCorvaneSettings
 * fills the record, BuildCorvaneSettingsDocument turns each key into text in table order, and the
 * file is replaced whole. On reading, the file's bytes are parsed over the defaults, clamped to
 * usable ranges, then pushed into the controls step by step by ApplyCorvaneSettings. The reader
 * sets FSettingsFileUnreadable, which the writer checks so that a file that exists but could not
 * be read is not overwritten. The file also names the program's three files in Stellarium's folder
 * and removes the old options file.
 */
#include "app/SettingsFile.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <exception>
#include <functional>
#include <variant>

#include "dialogs/DialogColours.h"
#include "stellarium_process/ProcessRules.h"
#include "toolkit/FileSys.h"
#include "toolkit/Platform.h"

namespace {

using S = TCorvaneSettings;

// One line of the file. An "Info" line has no field; a write-only key is never read back.
struct TSettingsKey {
    // Held by reference, so each entry must name a section string that lives as long as the table;
    // the section constants are bound directly.
    const std::wstring& section;
    const wchar_t* name;
    // A pointer to a member of TCorvaneSettings. The alternative it holds picks how TextOf writes
    // the value and how ReadInto parses it; std::monostate marks a line with no field.
    std::variant<std::monostate, bool S::*, int S::*, double S::*, std::wstring S::*> field;
    // Such a key is written from the record, but ParseCorvaneSettingsDocument skips it, so reading
    // leaves the record's default in place; StellariumConfigPath is the one key marked this way.
    bool writeOnly = false;
};

// Every line of the file, in file order.
const TSettingsKey kKeys[] = {
    {CORVANE_FORM_SETTINGS, L"Auto_MinimizeCvaneWindow", &S::autoMinimizeCvaneWindow},
    {CORVANE_FORM_SETTINGS, L"Enable_CvaneMinimize_Options", &S::enableCvaneMinimizeOptions},
    {CORVANE_FORM_SETTINGS, L"Minimized_Position", &S::minimizedPosition},
    {CORVANE_FORM_SETTINGS, L"Form_Left", &S::formLeft},
    {CORVANE_FORM_SETTINGS, L"Form_Top", &S::formTop},
    {CORVANE_FORM_SETTINGS, L"Form_Height", &S::formHeight},
    {CORVANE_FORM_SETTINGS, L"Form_Width", &S::formWidth},

    {STELLARIUM_PORTS_AND_KEYS, L"Info", {}},
    {STELLARIUM_PORTS_AND_KEYS, L"UseSlewPrimaryKey_Checked", &S::useSlewPrimaryKey},
    {STELLARIUM_PORTS_AND_KEYS, L"UseSyncPrimaryKey_Checked", &S::useSyncPrimaryKey},
    {STELLARIUM_PORTS_AND_KEYS, L"UseCancelPrimaryKey_Checked", &S::useCancelPrimaryKey},
    {STELLARIUM_PORTS_AND_KEYS, L"UseSlewAltKey_Checked", &S::useSlewAltKey},
    {STELLARIUM_PORTS_AND_KEYS, L"UseSyncAltKey_Checked", &S::useSyncAltKey},
    {STELLARIUM_PORTS_AND_KEYS, L"UseCancelAltKey_Checked", &S::useCancelAltKey},
    {STELLARIUM_PORTS_AND_KEYS, L"PortNumberSlew", &S::portSlew},
    {STELLARIUM_PORTS_AND_KEYS, L"PortNumberSync", &S::portSync},
    {STELLARIUM_PORTS_AND_KEYS, L"PortNumberCancel", &S::portCancel},
    {STELLARIUM_PORTS_AND_KEYS, L"SlewPrimaryKey_Number", &S::slewPrimaryKey},
    {STELLARIUM_PORTS_AND_KEYS, L"SyncPrimaryKey_Number", &S::syncPrimaryKey},
    {STELLARIUM_PORTS_AND_KEYS, L"CancelPrimaryKey_Number", &S::cancelPrimaryKey},
    {STELLARIUM_PORTS_AND_KEYS, L"SlewAltKey_Index", &S::slewAltKeyIndex},
    {STELLARIUM_PORTS_AND_KEYS, L"SyncAltKey_Index", &S::syncAltKeyIndex},
    {STELLARIUM_PORTS_AND_KEYS, L"CancelAltKey_Index", &S::cancelAltKeyIndex},
    {STELLARIUM_PORTS_AND_KEYS, L"Alt_Keys_Managed_By_Stellarium", &S::altKeysManagedByStellarium},
    {STELLARIUM_PORTS_AND_KEYS, L"Use_DefaultKeysForSolarHours", &S::useDefaultKeysForSolarHours},

    {MINIMIZE_DRIVER_OPTIONS, L"EnableAutoMinimizeDriverWindow", &S::enableAutoMinimizeDriverWindow},
    {MINIMIZE_DRIVER_OPTIONS, L"WordOne", &S::wordOne},
    {MINIMIZE_DRIVER_OPTIONS, L"WordTwo", &S::wordTwo},

    {COLOUR_SETTINGS, L"UseCustomColours_Checked", &S::useCustomColours},
    {COLOUR_SETTINGS, L"CustomPanelColour", &S::customPanelColour},
    {COLOUR_SETTINGS, L"CustomBackgroundColour", &S::customBackgroundColour},
    {COLOUR_SETTINGS, L"CustomFontColour", &S::customFontColour},

    {MENU_ON_OFF_ITEMS, L"Info", {}},
    {MENU_ON_OFF_ITEMS, L"AutoStartStellarium_Checked", &S::autoStartStellarium},
    {MENU_ON_OFF_ITEMS, L"AutoCloseStellarium_Checked", &S::autoCloseStellarium},
    {MENU_ON_OFF_ITEMS, L"AutoConnect_Checked", &S::autoConnect},
    {MENU_ON_OFF_ITEMS, L"BrightText_Checked", &S::brightText},
    {MENU_ON_OFF_ITEMS, L"HideUpdateMessage_Checked", &S::hideUpdateMessage},
    {MENU_ON_OFF_ITEMS, L"DisableInitialDiagnostics_Checked", &S::disableInitialDiagnostics},
    {MENU_ON_OFF_ITEMS, L"DisableCurrentlySlewingMessage_Checked", &S::disableCurrentlySlewingMessage},
    {MENU_ON_OFF_ITEMS, L"Beeps_Disabled", &S::beepsDisabled},

    {STELLARIUM_SCREEN, L"ScreenSizeText", &S::screenSizeText},
    {STELLARIUM_SCREEN, L"ScreenSizeIndex", &S::screenSizeIndex},
    {STELLARIUM_SCREEN, L"Screen_Number", &S::screenNumber},
    {STELLARIUM_SCREEN, L"Screen_x", &S::screenX},
    {STELLARIUM_SCREEN, L"Screen_y", &S::screenY},
    {STELLARIUM_SCREEN, L"Screen_w", &S::screenW},
    {STELLARIUM_SCREEN, L"Screen_h", &S::screenH},

    {CORVANE_ON_OFF_SETTINGS, L"DontShowThisMessageAgain_Checked", &S::dontShowThisMessageAgain},
    {CORVANE_ON_OFF_SETTINGS, L"JNOW_Checked", &S::jnow},

    {POLL_TIMER_SETTING, L"Timer_Interval", &S::pollInterval},

    {MSG_DLG_TIMEOUT, L"Timer_Interval", &S::msgDlgTimeout},

    {TEXT_SETTINGS, L"Version", &S::version},
    {TEXT_SETTINGS, L"StellariumCommandLine", &S::stellariumCommandLine},
    {TEXT_SETTINGS, L"HostAddress", &S::hostAddress},
    {TEXT_SETTINGS, L"TelescopeLabel", &S::telescopeLabel},
    {TEXT_SETTINGS, L"MountID", &S::mountID},
    {TEXT_SETTINGS, L"StellariumConfigPath", &S::stellariumConfigPath, true},
};

// Height the writer gives a window lower than its minimum (the reduced strip): the full window
// with room to spare, as the next start shows it.
constexpr int kHeightAfterReducedWrite = 810;
// Lower limits the parser gives the Stellarium window size: a stored Screen_w of 320 is read as
// 600, and a Screen_h of 200 as 480.
constexpr int kMinStellariumWidth = 600;
constexpr int kMinStellariumHeight = 480;

// Picks the format by the field's kind: bools as "1" or "0", ints in decimal, doubles through
// FormatIniReal, strings as they stand. The "Info" lines are written as MENU_ITEM_CHECK_STATUS.
std::wstring TextOf(const TCorvaneSettings& s, const TSettingsKey& k) {
    struct {
        const TCorvaneSettings& s;
        std::wstring operator()(std::monostate) const { return MENU_ITEM_CHECK_STATUS; }
        std::wstring operator()(bool S::*m) const { return s.*m ? L"1" : L"0"; }
        std::wstring operator()(int S::*m) const { return std::to_wstring(s.*m); }
        std::wstring operator()(double S::*m) const { return tk::FormatIniReal(s.*m); }
        std::wstring operator()(std::wstring S::*m) const { return s.*m; }
    } text{s};
    return std::visit(text, k.field);
}

// Leaves the field at its default when the text is no value of its kind.
void ReadInto(TCorvaneSettings& s, const TSettingsKey& k, const std::wstring& text) {
    // Each alternative parses by the same rules TextOf writes by, so a written file reads back the
    // same.
    struct {
        TCorvaneSettings& s;
        const std::wstring& text;
        // "Info" lines carry no value to read.
        void operator()(std::monostate) const {}
        void operator()(bool S::*m) const {
            int v = 0;
            // Any nonzero integer is true, so "2" reads as true; text such as "yes" does not parse
            // and leaves the default.
            if (tk::TryParseIniInteger(text, v)) s.*m = v != 0;
        }
        void operator()(int S::*m) const { tk::TryParseIniInteger(text, s.*m); }
        // The ports are the only real-valued keys. One with a fraction is no port: telescopes.json
        // would get its whole part while the port edit kept the fraction, a mismatch that every
        // diagnostic reports and no update clears.
        void operator()(double S::*m) const {
            double v = 0;
            // "4030" is taken; "4030.5" fails the whole-number test and the port keeps its
            // default.
            if (tk::TryParseIniReal(text, v) && v == std::floor(v)) s.*m = v;
        }
        // Strings are taken as they stand, spaces included; the host's blank case is handled later
        // in ApplyCorvaneSettings.
        void operator()(std::wstring S::*m) const { s.*m = text; }
    } read{s, text};
    std::visit(read, k.field);
}

// Only spaces and tabs count as blank, and an empty string is blank too, because find_first_not_of
// then finds nothing.
bool IsBlank(const std::wstring& s) {
    return s.find_first_not_of(L" \t") == std::wstring::npos;
}

// The window's title-bar buttons for the reduced-window option: without the minimise box while
// the title-bar click reduces the window.
tk::TBorderIcons BorderIconsFor(bool reducedWindowEnabled) {
    // Gives the same values as kSystemMenuOnly when enabled and kSystemMenuAndMinimize when not.
    return tk::TBorderIcons{true, !reducedWindowEnabled, false};
}

// This order is the meaning of Minimized_Position: 1 is upper left, 2 lower left, 3 upper right, 4
// lower right and 5 as set by user. Gather and Apply both index through this array, so reordering
// it changes what every stored number means.
std::array<tk::MenuItem*, 5> PositionItems(TformMain& f) {
    return {&f.mnuUpperLeft, &f.mnuLowerLeft, &f.mnuUpperRight, &f.mnuLowerRight, &f.mnuAsSetByUser};
}

}  // namespace

// Starting from an empty document makes the keys come out in kKeys order. The first SetValue that
// fails ends the loop with false and leaves the document partly filled.
bool BuildCorvaneSettingsDocument(const TCorvaneSettings& s, tk::IniDocument& doc) {
    doc = tk::IniDocument();
    for (const TSettingsKey& k : kKeys)
        if (!doc.SetValue(k.section, k.name, TextOf(s, k))) return false;
    return true;
}

// Resetting first means a key missing from the file keeps its default. The result is false only
// when the poll interval or the message timeout was out of range and was replaced by its default;
// the other limits below are applied silently.
bool ParseCorvaneSettingsDocument(const tk::IniDocument& doc, TCorvaneSettings& s) {
    s = TCorvaneSettings();
    for (const TSettingsKey& k : kKeys) {
        std::wstring text;
        if (!k.writeOnly && doc.FindValue(k.section, k.name, text)) ReadInto(s, k, text);
    }
    bool inRange = true;
    // A stored 0 or 7 becomes 5, the as-set-by-user item, which keeps ApplyCorvaneSettings' index
    // between 0 and 4.
    if (s.minimizedPosition < 1 || s.minimizedPosition > 5) s.minimizedPosition = 5;
    s.formHeight = std::max(s.formHeight, MIN_HEIGHT);
    s.formWidth = std::max(s.formWidth, MIN_WIDTH);
    s.screenX = std::max(s.screenX, 0);
    s.screenY = std::max(s.screenY, 0);
    s.screenW = std::max(s.screenW, kMinStellariumWidth);
    s.screenH = std::max(s.screenH, kMinStellariumHeight);
    // A negative poll interval is replaced by the default and reported through the false result.
    if (s.pollInterval < 0) {
        s.pollInterval = TCorvaneSettings().pollInterval;
        inRange = false;
    }
    s.msgDlgTimeout = std::max(s.msgDlgTimeout, static_cast<int>(MIN_MSG_TIMEOUT));
    // The timeout is kept in seconds and ApplyCorvaneSettings multiplies it by 1000. Capping at
    // INT_MAX / 1000 (2147483) keeps that product within int: 2147484 would overflow, so it is
    // replaced by the default and reported.
    if (s.msgDlgTimeout > INT_MAX / 1000) {
        s.msgDlgTimeout = TCorvaneSettings().msgDlgTimeout;
        inRange = false;
    }
    return inRange;
}

// Reads the check marks, edits, combo boxes and Globals into a new record. It has one side effect
// on the window, described at the size check below.
TCorvaneSettings GatherCorvaneSettings(TformMain& f) {
    TCorvaneSettings s;
    s.autoMinimizeCvaneWindow = f.mnuAutoMinimizeCvaneWindowOnConnect.Checked();
    s.enableCvaneMinimizeOptions = f.mnuEnableMinimizeCvaneWindowOptions.Checked();
    const auto positions = PositionItems(f);
    const auto checked = std::find_if(positions.begin(), positions.end(), [](tk::MenuItem* m) { return m->Checked(); });
    // With no position item checked the record gets 3, the number of the upper-right item.
    s.minimizedPosition = checked == positions.end() ? 3 : static_cast<int>(checked - positions.begin()) + 1;
    // A window lower than MIN_HEIGHT is the reduced strip. The live window itself is resized here,
    // not only the record, so what is written is a full size.
    if (f.Height() < MIN_HEIGHT) f.SetHeight(kHeightAfterReducedWrite);
    if (f.Width() < MIN_WIDTH) f.SetWidth(MIN_WIDTH);
    s.formLeft = f.Left();
    s.formTop = f.Top();
    s.formHeight = f.Height();
    s.formWidth = f.Width();

    s.useSlewPrimaryKey = f.cbUseSlewPrimaryKey.Checked();
    s.useSyncPrimaryKey = f.cbUseSyncPrimaryKey.Checked();
    s.useCancelPrimaryKey = f.cbUseCancelPrimaryKey.Checked();
    s.useSlewAltKey = f.cbUseSlewAltKey.Checked();
    s.useSyncAltKey = f.cbUseSyncAltKey.Checked();
    s.useCancelAltKey = f.cbUseCancelAltKey.Checked();
    s.portSlew = f.editPortSlew.Value();
    s.portSync = f.editPortSync.Value();
    s.portCancel = f.editPortCancel.Value();
    s.slewPrimaryKey = f.cmbSlewPrimaryKey.Text();
    s.syncPrimaryKey = f.cmbSyncPrimaryKey.Text();
    s.cancelPrimaryKey = f.cmbCancelPrimaryKey.Text();
    s.slewAltKeyIndex = f.cmbSlewAltKey.ItemIndex();
    s.syncAltKeyIndex = f.cmbSyncAltKey.ItemIndex();
    s.cancelAltKeyIndex = f.cmbCancelAltKey.ItemIndex();
    s.altKeysManagedByStellarium = f.mnuAltKeysManagedByStellarium.Checked();
    s.useDefaultKeysForSolarHours = f.mnuUseDefaultSolarHourKeys.Checked();

    s.enableAutoMinimizeDriverWindow = f.mnuMinimizeMountDriverWindowonConnect.Checked();
    s.wordOne = Globals.uWordOne;
    s.wordTwo = Globals.uWordTwo;

    s.useCustomColours = f.mnuUseCustomColours.Checked();
    s.customPanelColour = Globals.uCustomPanelColour;
    s.customBackgroundColour = Globals.uCustomBackgroundColour;
    s.customFontColour = Globals.uCustomFontColour;

    s.autoStartStellarium = f.mnuAutoStartStellarium.Checked();
    s.autoCloseStellarium = f.mnuAutoCloseStellarium.Checked();
    s.autoConnect = f.mnuAutoConnecttoMount.Checked();
    s.brightText = f.mnuBrightBoldText.Checked();
    s.hideUpdateMessage = f.mnuHideUpdateMessage.Checked();
    s.disableInitialDiagnostics = f.mnuDisableInitialDiagnostics.Checked();
    s.disableCurrentlySlewingMessage = f.mnuDisableCurrentlySlewingMessage.Checked();
    s.beepsDisabled = f.mnuDisableSlewBeeps.Checked();

    s.screenSizeText = Globals.uStellariumCustom_WinSize;
    s.screenSizeIndex = Globals.uWindowSizeIndex;
    s.screenNumber = Globals.uStellariumCustom_screen;
    s.screenX = Globals.uStellariumCustom_x;
    s.screenY = Globals.uStellariumCustom_y;
    s.screenW = Globals.uStellariumCustom_w;
    s.screenH = Globals.uStellariumCustom_h;

    s.dontShowThisMessageAgain = f.cbDontShowThisMessageAgain.Checked();
    s.jnow = f.rbJNOW.Checked();
    // The poll interval stays in milliseconds as the timer holds it. The timeout is turned into
    // whole seconds: 15500 ms is written as 15, and the half second is dropped.
    s.pollInterval = f.Timer1.Interval();
    s.msgDlgTimeout = Globals.uMsgDlgTimeout / 1000;

    s.version = Globals.uVersionStoredOnINI;
    s.stellariumCommandLine = Globals.uStellariumCommandLine;
    s.hostAddress = f.edtHost.Text();
    s.telescopeLabel = f.edtTelescopeLabel.Text();
    s.mountID = f.edtMountID.Text();
    // Written to the file but never read back, since its key is write-only.
    s.stellariumConfigPath = Globals.uPathStellariumConfig;
    return s;
}

// Every step runs inside its own try. The result is false if any step threw, while the steps after
// it still run. The steps run in order because later ones read state set by earlier ones.
bool ApplyCorvaneSettings(TformMain& f, const TCorvaneSettings& s) {
    bool ok = true;
    // A handler that fails costs only its own step; the keys after it are still applied.
    auto step = [&ok](const std::function<void()>& apply) {
        try {
            apply();
        } catch (const std::exception&) {
            ok = false;
        }
    };

    step([&] {
        // Clearing all five first leaves exactly one checked, whatever the menu held before.
        for (tk::MenuItem* m : PositionItems(f)) m->SetChecked(false);
        f.mnuAutoMinimizeCvaneWindowOnConnect.SetChecked(s.autoMinimizeCvaneWindow);
        f.mnuEnableMinimizeCvaneWindowOptions.SetChecked(s.enableCvaneMinimizeOptions);
        f.SetBorderIcons(BorderIconsFor(f.mnuEnableMinimizeCvaneWindowOptions.Checked()));
        // Relies on minimizedPosition being 1 to 5, as ParseCorvaneSettingsDocument leaves it; for
        // example, 2 checks the lower-left item.
        PositionItems(f)[static_cast<size_t>(s.minimizedPosition - 1)]->SetChecked(true);
    });
    step([&] {
        tk::Platform& platform = tk::GetPlatform();
        // The bounds of the place use the minimum size, so that at least that much stays on screen.
        Globals.uFormHeight = s.formHeight;
        Globals.uFormWidth = s.formWidth;
        // On a screen 1920 pixels wide, a stored left of 5000 becomes 1920 - MIN_WIDTH and a left
        // of -30 becomes 0; the top is bounded the same way with MIN_HEIGHT.
        Globals.uFormLeft = s.formLeft < 0 ? 0 : std::min(s.formLeft, platform.ScreenWidth() - MIN_WIDTH);
        Globals.uFormTop = s.formTop < 0 ? 0 : std::min(s.formTop, platform.ScreenHeight() - MIN_HEIGHT);
        f.SetLeft(Globals.uFormLeft);
        f.SetTop(Globals.uFormTop);
        // Globals keep the full size so that a click on the reduced strip's title bar restores the
        // window to it.
        f.SetHeight(Globals.uFormHeight);
        f.SetWidth(Globals.uFormWidth);
    });

    step([&] { f.cbUseSlewPrimaryKey.SetChecked(s.useSlewPrimaryKey); });
    step([&] { f.cbUseSyncPrimaryKey.SetChecked(s.useSyncPrimaryKey); });
    step([&] { f.cbUseCancelPrimaryKey.SetChecked(s.useCancelPrimaryKey); });
    step([&] { f.cbUseSlewAltKey.SetChecked(s.useSlewAltKey); });
    step([&] { f.cbUseSyncAltKey.SetChecked(s.useSyncAltKey); });
    step([&] { f.cbUseCancelAltKey.SetChecked(s.useCancelAltKey); });
    step([&] { f.editPortSlew.SetValue(s.portSlew); });
    step([&] { f.editPortSync.SetValue(s.portSync); });
    step([&] { f.editPortCancel.SetValue(s.portCancel); });
    step([&] {
        f.cmbSlewPrimaryKey.SetText(s.slewPrimaryKey);
        f.cmbSyncPrimaryKey.SetText(s.syncPrimaryKey);
        f.cmbCancelPrimaryKey.SetText(s.cancelPrimaryKey);
        f.cmbSlewAltKey.SetItemIndex(s.slewAltKeyIndex);
        f.cmbSyncAltKey.SetItemIndex(s.syncAltKeyIndex);
        f.cmbCancelAltKey.SetItemIndex(s.cancelAltKeyIndex);
        f.mnuAltKeysManagedByStellarium.SetChecked(s.altKeysManagedByStellarium);
        // The two items are set as opposites, so exactly one of them is checked.
        f.mnuAltKeysManagedByCorvane.SetChecked(!s.altKeysManagedByStellarium);
    });
    // Stellarium keeps its own alternate keys then: the program must not write any.
    if (f.mnuAltKeysManagedByStellarium.Checked()) {
        step([&] { f.cbUseSlewAltKey.SetChecked(false); });
        step([&] { f.cbUseSyncAltKey.SetChecked(false); });
        step([&] { f.cbUseCancelAltKey.SetChecked(false); });
    }
    step([&] {
        f.mnuUseDefaultSolarHourKeys.SetChecked(s.useDefaultKeysForSolarHours);
        // The two solar-hour items are set as opposites, like the alternate-key pair.
        f.mnuUseSolarHourKeysTo258.SetChecked(!s.useDefaultKeysForSolarHours);

        f.mnuMinimizeMountDriverWindowonConnect.SetChecked(s.enableAutoMinimizeDriverWindow);
        Globals.uWordOne = s.wordOne;
        Globals.uWordTwo = s.wordTwo;

        f.mnuUseCustomColours.SetChecked(s.useCustomColours);
        Globals.uCustomPanelColour = s.customPanelColour;
        Globals.uCustomBackgroundColour = s.customBackgroundColour;
        Globals.uCustomFontColour = s.customFontColour;
        f.mnuUseDefaultColours.SetChecked(!s.useCustomColours);
        // With default colours the current colours come from fixed values, while the custom ones
        // are kept for when custom colours are turned on again.
        Globals.uCurrentBackgroundColour = s.useCustomColours ? Globals.uCustomBackgroundColour : 1;
        Globals.uCurrentFontColour = s.useCustomColours ? Globals.uCustomFontColour : InvertColor(1);

        f.mnuAutoStartStellarium.SetChecked(s.autoStartStellarium);
        f.mnuAutoCloseStellarium.SetChecked(s.autoCloseStellarium);
        f.mnuAutoConnecttoMount.SetChecked(s.autoConnect);
        f.mnuBrightBoldText.SetChecked(s.brightText);
        f.mnuHideUpdateMessage.SetChecked(s.hideUpdateMessage);
        // The update label is shown or hidden to match the item, whereas the menu command itself
        // only hides it.
        f.labUpdateStellariumNeeded.SetVisible(!f.mnuHideUpdateMessage.Checked());
        f.mnuDisableInitialDiagnostics.SetChecked(s.disableInitialDiagnostics);
        f.mnuDisableCurrentlySlewingMessage.SetChecked(s.disableCurrentlySlewingMessage);
        f.mnuDisableSlewBeeps.SetChecked(s.beepsDisabled);
        // The beep flag is the inverse of the disable item, as mnuDisableSlewBeepsClick also keeps
        // it.
        Globals.uBeepEnabled = !f.mnuDisableSlewBeeps.Checked();

        Globals.uStellariumCustom_WinSize = s.screenSizeText;
        Globals.uWindowSizeIndex = s.screenSizeIndex;
        Globals.uStellariumCustom_screen = s.screenNumber;
        Globals.uStellariumCustom_x = s.screenX;
        Globals.uStellariumCustom_y = s.screenY;
        Globals.uStellariumCustom_w = s.screenW;
        Globals.uStellariumCustom_h = s.screenH;
    });

    step([&] { f.cbDontShowThisMessageAgain.SetChecked(s.dontShowThisMessageAgain); });
    // Unchecking JNOW leaves J2000 as it is; start-up checks JNOW when neither is checked.
    step([&] { f.rbJNOW.SetChecked(s.jnow); });
    step([&] {
        // Timer1 is set first so that Timer2 is derived from the value actually set. Timer2 is
        // stopped and gets at least MIN_SLEW_POLL_INTERVAL; for example, it takes the minimum
        // whenever Timer1's interval is smaller.
        f.Timer1.SetInterval(s.pollInterval);
        f.Timer2.SetEnabled(false);
        f.Timer2.SetInterval(std::max(f.Timer1.Interval(), MIN_SLEW_POLL_INTERVAL));
        // Turns seconds back into milliseconds; the parser's cap keeps this product within int.
        Globals.uMsgDlgTimeout = s.msgDlgTimeout * 1000;
        Globals.uVersionStoredOnINI = s.version;
        Globals.uStellariumCommandLine = s.stellariumCommandLine;
        // An empty stored command line falls back to the default one.
        if (Globals.uStellariumCommandLine.empty()) Globals.uStellariumCommandLine = GetDefaultStellariumCmdLine();
    });
    step([&] {
        f.edtHost.SetText(s.hostAddress);
        // An empty host, or one of only spaces and tabs, becomes "localhost".
        if (IsBlank(f.edtHost.Text())) f.edtHost.SetText(L"localhost");
    });
    step([&] { f.edtTelescopeLabel.SetText(s.telescopeLabel); });
    step([&] { f.edtMountID.SetText(s.mountID); });
    return ok;
}

// Returns quietly when there is no file name, and shows the message without writing while the file
// is marked unreadable. Gathering, building and writing all run inside one try, so any failure or
// exception ends in the same message. The file is replaced whole, never merged.
void WriteCorvaneSettingsToINI(TformMain& pFormMain) {
    // Start-up found no Stellarium folder, so it named no settings file: there is nowhere to keep them.
    if (Globals.uPathFileNameCvaneIni.empty()) return;
    bool written = false;
    if (pFormMain.FSettingsFileUnreadable) {
        tk::GetPlatform().ShowMessage(L"cannot access Corvane Config ini");
        return;
    }
    try {
        const TCorvaneSettings s = GatherCorvaneSettings(pFormMain);
        tk::IniDocument doc;
        written = BuildCorvaneSettingsDocument(s, doc) &&
                  tk::fs::WriteFileReplace(Globals.uPathFileNameCvaneIni, doc.Bytes());
    } catch (const std::exception&) {
        written = false;
    }
    if (!written) tk::GetPlatform().ShowMessage(L"cannot access Corvane Config ini");
}

// A missing file gives an empty document, so every field takes its default and then its limits. A
// file that exists but cannot be read also gets the defaults, and it raises
// FSettingsFileUnreadable so that a later write refuses. The settings are applied in every case;
// the message appears after a read error, an out-of-range value or a failed step.
void ReadCorvaneSettingsFromINI(TformMain& pFormMain) {
    std::string bytes;
    bool readable = tk::fs::ReadFileBytes(Globals.uPathFileNameCvaneIni, bytes);
    // A file that is missing gives the defaults; one that is there but cannot be read is an error.
    const bool fileError = !readable && tk::fs::FileExists(Globals.uPathFileNameCvaneIni);
    pFormMain.FSettingsFileUnreadable = fileError;
    TCorvaneSettings s;
    // An unreadable file is parsed as empty bytes rather than whatever partial data the read left
    // behind.
    const bool inRange = ParseCorvaneSettingsDocument(tk::IniDocument(readable ? bytes : std::string()), s);
    const bool applied = ApplyCorvaneSettings(pFormMain, s);
    if (fileError || !inRange || !applied) tk::GetPlatform().ShowMessage(L"cannot access Corvane ini");
}

// Removes the old options file if it exists; nothing is written in its place.
void WriteCorvaneOptionsToINI(tk::MainMenu& /*pMainMenu*/) {
    // As for the settings file: without Stellarium's folder there is no file name.
    if (Globals.uPathFileNameCvaneIniOptions.empty()) return;
    if (tk::fs::FileExists(Globals.uPathFileNameCvaneIniOptions))
        tk::fs::RemoveFile(Globals.uPathFileNameCvaneIniOptions);
}

// The :: qualifier reaches the free function; without it, the call would name this same member and
// call itself.
void TformMain::WriteCorvaneSettingsToINI() {
    ::WriteCorvaneSettingsToINI(*this);
}

// Forwards to the free function, as the settings writer does.
void TformMain::WriteCorvaneOptionsToINI() {
    ::WriteCorvaneOptionsToINI(MainMenu1);
}

// Each name is empty when Stellarium's folder is unknown, and the writers test for that empty name
// to skip their work.
std::wstring GetCorvaneIniName() {
    if (Globals.uPathStellariumConfig.empty()) return L"";
    return tk::fs::JoinPath(Globals.uPathStellariumConfig, sCORVANE_CONFIG_FILENAME);
}

std::wstring GetCorvaneIniOptionsName() {
    if (Globals.uPathStellariumConfig.empty()) return L"";
    return tk::fs::JoinPath(Globals.uPathStellariumConfig, sCORVANE_OPTIONS_INI);
}

std::wstring GetCorvaneIniAltKeysName() {
    if (Globals.uPathStellariumConfig.empty()) return L"";
    return tk::fs::JoinPath(Globals.uPathStellariumConfig, sALT_KEYS_FILENAME);
}
