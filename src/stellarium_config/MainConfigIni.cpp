// The main window's side of Stellarium's config.ini: it gathers the settings from its controls
// and hands them to the plain functions of ConfigIni.h, and tells the user what came of it.
#include <exception>

#include "common/Datamodule.h"
#include "common/MainHooks.h"
#include "dialogs/MessageDialog.h"
#include "stellarium_config/AlternateKeys.h"
#include "stellarium_config/ConfigIni.h"
#include "stellarium_config/ConfigPanel.h"
#include "stellarium_process/StellariumWindowDialog.h"
#include "toolkit/Exceptions.h"
#include "toolkit/FileSys.h"
#include "toolkit/Platform.h"

using namespace stellarium_config;

namespace {

// Captions shared by the two pairs of shortcut menu items.
const std::wstring kSolarHoursCaption = L"Solar Hours shortcut keys";
const std::wstring kFunctionKeysCaption = L"Function shortcut keys";

// altKeySelected records whether the combo's index yielded a code from altKeyOptions; AltKeyCodeAt
// writes the code into c.altKeyCode.
stellarium_config::TTelescopeShortcut GatherCommand(const TCommandRow& row, const TStringList* altKeyOptions) {
    stellarium_config::TTelescopeShortcut c;
    c.primaryKeyText = row.cmbPrimaryKey.Text();
    c.useAltKey = row.cbUseAltKey.Checked();
    c.altKeySelected = AltKeyCodeAt(altKeyOptions, row.cmbAltKey.ItemIndex(), c.altKeyCode);
    return c;
}

// Built fresh on each call, so it reflects the controls and Globals at that moment.
TConfigIniUpdate GatherConfigIniUpdate(const TMainControls& f, const TStringList* altKeyOptions) {
    TConfigIniUpdate u;
    u.altKeysManagedByCorvane = f.mnuAltKeysManagedByCorvane.Checked();
    // Entry i of u.commands is filled from row i of f.Commands.
    for (size_t i = 0; i < u.commands.size(); ++i) u.commands[i] = GatherCommand(f.Commands[i], altKeyOptions);
    u.useDefaultSolarHourKeys = f.mnuUseDefaultSolarHourKeys.Checked();
    // The window geometry comes from the custom Stellarium window globals, not from controls.
    u.window = {Globals.uStellariumCustom_WinSize, Globals.uStellariumCustom_screen, Globals.uStellariumCustom_x,
                Globals.uStellariumCustom_y,       Globals.uStellariumCustom_w,      Globals.uStellariumCustom_h};
    return u;
}

void ShowConfigWriteError(const std::wstring& reason) {
    // The reason follows a line break only when non-empty; an empty reason gives the bare
    // sentence.
    MsgInformation(L"Error writing to Stellarium config.ini file." + (reason.empty() ? L"" : L"<br>" + reason),
                   L"Error", 320);
}

// The shortcut procedures report in plain message boxes, as a failed write does.
bool EditShortcutKeys(const std::wstring& file, bool (*edit)(StellariumIni&)) {
    // Unchanged counts as success like Written, so a file that already holds the keys still lets
    // the caller move the menu marks.
    switch (EditConfigIni(file, edit)) {
        case TEditResult::Written:
        case TEditResult::Unchanged: return true;
        // Missing and Failed each show their own plain message and fall through to return false.
        case TEditResult::Missing: tk::GetPlatform().ShowMessage(L"Cannot find Stellarium file: " + file); break;
        case TEditResult::Failed: tk::GetPlatform().ShowMessage(L"Unable to write to " + file); break;
    }
    return false;
}

// One of two exclusive menu items: a click on the checked one changes nothing, a click on the
// other writes Stellarium's file and, once the file holds the keys, moves the mark and confirms.
// The marks move only after the write, so that a write that fails or raises leaves them saying
// what the file holds, and the click can be tried again.
struct TShortcutChoice {
    // Pointers to members let one ChooseShortcuts serve all four menu items. item is the clicked
    // one and other is its partner.
    tk::MenuItem TMainControls::*item;
    tk::MenuItem TMainControls::*other;
    bool (TConfigPanel::*procedure)(const std::wstring&);
    const wchar_t* confirmation;
    // Points at one of the namespace-level captions above.
    const std::wstring* caption;
};

// A click on the checked item only reports, without touching the file.
void ChooseShortcuts(TConfigPanel& panel, TMainControls& f, const TShortcutChoice& c) {
    if ((f.*c.item).Checked()) {
        MsgInformation(L"This option is already enabled.", *c.caption, 320);
        return;
    }
    // When the procedure returns false it has already shown its own message, and the marks are
    // left as they were.
    if (!(panel.*c.procedure)(Globals.uPathFilenameStellariumConfigFileIni)) return;
    (f.*c.other).SetChecked(false);
    (f.*c.item).SetChecked(true);
    MsgInformation(c.confirmation, *c.caption, 320);
}

}  // namespace

// Each handler captures this panel and forwards the click to its method.
void TConfigPanel::BindConfigIniEvents() {
    W.mnuUseDefaultSolarHourKeys.onClick = [this] { mnuUseDefaultSolarHourKeysClick(); };
    W.mnuUseSolarHourKeysTo258.onClick = [this] { mnuUseSolarHourKeysTo258Click(); };
    W.mnuRemoveAllDefaultFunctionKeyShortcuts.onClick = [this] { mnuRemoveAllDefaultFunctionKeyShortcutsClick(); };
    W.mnuRestoreAllDefaultFunctionKeyShortcuts.onClick = [this] { mnuRestoreAllDefaultFunctionKeyShortcutsClick(); };
    W.mnuSetupStellariumWindowSizeLocation.onClick = [this] { mnuSetupStellariumWindowSizeLocationClick(); };
}

void TConfigPanel::CheckTelescopesControlIsTrue(const std::wstring& pStellariumPathConfigFilename) {
    try {
        // The edit always reports a change request. ForceTelescopeControlOn decides whether the
        // document differs, which shows in the result.
        const TEditResult r =
            EditConfigIni(pStellariumPathConfigFilename, [](StellariumIni& doc) {
                ForceTelescopeControlOn(doc);
                return true;
            });
        // Only an actual rewrite is reported; every other result, including a missing file, passes
        // silently.
        if (r == TEditResult::Written)
            ShowInStartupColours(Globals.uHTMLfontColour +
                                     L"Stellarium did not have telescope control enabled. Corvane has changed the "
                                     L"setting " + L"but will you need to restart Stellarium if it is running." +
                                     L"</font>",
                                 L"Restart Stellarium required", 400);
    } catch (const std::exception&) {
        // The switch is checked again at the next start.
    }
}

std::wstring TConfigPanel::GetStellariumVersionFromINI(const std::wstring& sConfigFile) {
    // Stays sUNKNOWN unless the file exists and its bytes could be read.
    std::wstring result = sUNKNOWN;
    try {
        std::string bytes;
        if (tk::fs::FileExists(sConfigFile) && tk::fs::ReadFileBytes(sConfigFile, bytes))
            result = VersionFromConfig(StellariumIni(bytes));
    } catch (const std::exception& e) {
        // what() is narrow UTF-8 text, converted before display; the result is then reset to
        // sUNKNOWN.
        tk::GetPlatform().ShowMessage(Utf8ToWide(e.what()));
        result = sUNKNOWN;
    }
    return result;
}

bool TConfigPanel::WriteStellariumConfigSettingsToIniNew(const std::wstring& sConfigFile) {
    // The folder is recorded before the existence check, so it is updated even when the file is
    // missing.
    Globals.uPathStellariumConfig = tk::fs::ExtractFileDir(sConfigFile);
    if (!tk::fs::FileExists(sConfigFile)) {
        MsgInformation(L"Cannot find Stellarium config.ini file.", L"Error", 320);
        return false;
    }
    const TConfigIniUpdate u = GatherConfigIniUpdate(W, AltKeyOptions.get());
    // Validation runs before the file is touched; any problem text stops the write with nothing
    // changed.
    const std::wstring problem = CheckConfigIniUpdate(u);
    if (!problem.empty()) {
        ShowConfigWriteError(problem);
        return false;
    }
    const TEditResult r = EditConfigIni(sConfigFile, [&](StellariumIni& doc) {
        // The && chain short-circuits: a failing step skips the later ones. The alternate keys are
        // written only when Corvane manages them.
        return ApplyTelescopeAndWindowKeys(doc, u) &&
               (!u.altKeysManagedByCorvane || WriteAltKeysToStellariumConfig(doc)) &&
               ApplySolarHourKeys(doc, u.useDefaultSolarHourKeys);
    });
    // As in EditShortcutKeys, Unchanged counts as success. Every other result shows the generic
    // error without a reason.
    if (r == TEditResult::Written || r == TEditResult::Unchanged) return true;
    ShowConfigWriteError(L"");
    return false;
}

bool TConfigPanel::WriteAltKeysToStellariumConfig(StellariumIni& pIniConfig) {
    // Gathers the controls again rather than reusing the caller's snapshot; in the edit above,
    // both read the same controls.
    return ApplyTelescopeShortcuts(pIniConfig, GatherConfigIniUpdate(W, AltKeyOptions.get()));
}

bool TConfigPanel::SetTheDefaultSolarHourKeys(const std::wstring& sConfigFile) {
    // Each of these four wraps one edit function with the messages of EditShortcutKeys.
    return EditShortcutKeys(sConfigFile, &SetDefaultSolarHourKeys);
}

bool TConfigPanel::SetTheSolarHourKeysTo258(const std::wstring& sConfigFile) {
    return EditShortcutKeys(sConfigFile, &SetSolarHourKeysTo258);
}

bool TConfigPanel::RemoveAllDefaultFunctionKeysShortcuts(const std::wstring& sConfigFile) {
    return EditShortcutKeys(sConfigFile, &RemoveFunctionKeyShortcuts);
}

bool TConfigPanel::RestoreAllDefaultFunctionKeysShortcuts(const std::wstring& sConfigFile) {
    return EditShortcutKeys(sConfigFile, &RestoreFunctionKeyShortcuts);
}

void TConfigPanel::mnuUseDefaultSolarHourKeysClick() {
    // Fields in TShortcutChoice order: clicked item, partner, procedure, confirmation text,
    // caption.
    ChooseShortcuts(*this, W, {&TMainControls::mnuUseDefaultSolarHourKeys, &TMainControls::mnuUseSolarHourKeysTo258,
                            &TConfigPanel::SetTheDefaultSolarHourKeys,
                            L"You are setting the \"Use Default keys\" for the solar hours. "
                            L"You will need to restart Stellarium.",
                            &kSolarHoursCaption});
}

void TConfigPanel::mnuUseSolarHourKeysTo258Click() {
    ChooseShortcuts(*this, W, {&TMainControls::mnuUseSolarHourKeysTo258, &TMainControls::mnuUseDefaultSolarHourKeys,
                            &TConfigPanel::SetTheSolarHourKeysTo258,
                            L"You are setting the alternate keys for the solar hours to use "
                            L"2 for minus 1 hour, 5 to set to current time and 8 for plus 1 hour. "
                            L"This option is geared towards the use of the numeric key pad on a full "
                            L"size keyboard. You will need to restart Stellarium.",
                            &kSolarHoursCaption});
}

void TConfigPanel::mnuRemoveAllDefaultFunctionKeyShortcutsClick() {
    ChooseShortcuts(*this, W, {&TMainControls::mnuRemoveAllDefaultFunctionKeyShortcuts,
                            &TMainControls::mnuRestoreAllDefaultFunctionKeyShortcuts,
                            &TConfigPanel::RemoveAllDefaultFunctionKeysShortcuts,
                            L"You are setting the option to remove all default function keys shortcuts. "
                            L"You will need to restart Stellarium.",
                            &kFunctionKeysCaption});
}

void TConfigPanel::mnuRestoreAllDefaultFunctionKeyShortcutsClick() {
    ChooseShortcuts(*this, W, {&TMainControls::mnuRestoreAllDefaultFunctionKeyShortcuts,
                            &TMainControls::mnuRemoveAllDefaultFunctionKeyShortcuts,
                            &TConfigPanel::RestoreAllDefaultFunctionKeysShortcuts,
                            L"You are restoring all default function keys shortcuts. "
                            L"You will need to restart Stellarium.",
                            &kFunctionKeysCaption});
}

void TConfigPanel::mnuSetupStellariumWindowSizeLocationClick() {
    // The banner appears only when the size-and-position dialog ends with OK.
    if (SetupStellariumSizeAndPosition() == tk::mrOk) Shell.ShowUpdateBanner();
}
