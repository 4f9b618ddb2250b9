// "Update Stellarium Configuration...": the main window's settings go to Stellarium's config.ini
// and telescopes.json, then the program saves its own settings and listens again.
#include <nlohmann/json.hpp>

#include <exception>

#include "common/Datamodule.h"
#include "common/MainHooks.h"
#include "dialogs/MessageDialog.h"
#include "stellarium_config/ConfigIni.h"
#include "stellarium_config/ConfigPanel.h"
#include "stellarium_config/TelescopesJson.h"
#include "stellarium_config/UpdateConfiguration.h"
#include "stellarium_process/MainProcess.h"
#include "toolkit/FileSys.h"
#include "toolkit/Platform.h"

namespace {

const wchar_t* const kVersionCaption = L"Stellarium Version Check";
const wchar_t* const kConfigurationCaption = L"Configuration of Stellarium";

// A Yes/No question in the current colours, Yes by default; true when answered Yes.
bool AnsweredYes(const std::wstring& msg, const std::wstring& caption, int width, bool waitsForUser) {
    const auto show = waitsForUser ? &JlMsgHTML_NoTimer : &JlMsgHTML;
    return show(msg, caption, width, dlBUTTON_YES + dlBUTTON_NO, dlBUTTON_YES, Globals.uCurrentBackgroundColour,
                Globals.uCurrentBackgroundColour, Globals.uCurrentBackgroundColour,
                Globals.uCurrentFontColour) == dlBUTTON_YES;
}

void Inform(const std::wstring& msg, const std::wstring& caption, int width, bool waitsForUser = false) {
    const auto show = waitsForUser ? &JlMsgHTML_NoTimer : &JlMsgHTML;
    show(msg, caption, width, dlBUTTON_OK, dlBUTTON_OK, Globals.uCurrentBackgroundColour,
         Globals.uCurrentBackgroundColour, Globals.uCurrentBackgroundColour, Globals.uCurrentFontColour);
}

struct TConflictCheck {
    std::wstring (TConfigPanel::*check)();
    const wchar_t* caption;
};

const TConflictCheck kConflictChecks[] = {
    {&TConfigPanel::CheckPortsAndUncheckUseIfAConflict, L"Slew port number - Error"},
    {&TConfigPanel::CheckPrimaryKeysAndUncheckUseIfAConflict, L"Primary Key conflict - Error"},
    {&TConfigPanel::CheckAlternateKeysAndUncheckUseIfAConflict, L"Alternate Key conflict - Error"},
};

TPortsAndKeys PortsAndKeys(const TMainControls& f) {
    TPortsAndKeys commands;
    for (size_t i = 0; i < commands.size(); ++i)
        commands[i] = {f.Commands[i].editPort.Text(), f.Commands[i].cmbPrimaryKey.Text()};
    return commands;
}

// Until sConfigFile names an existing file, offers the user to pick Stellarium's config.ini; a
// picked file's folder becomes Stellarium's folder. false when the user gives up.
bool LocateConfigFile(std::wstring& sConfigFile) {
    while (!tk::fs::FileExists(sConfigFile)) {
        if (tk::GetPlatform().MessageDlg(L"The Stellarium configuration file wasn't found. \r\n"
                                         L"Do you want to try to find it yourself?",
                                         tk::MsgDlgType::Warning, tk::mbYes | tk::mbNo, tk::mbYes) != tk::mrYes)
            return false;
        const auto& open = MainWindowHooks().executeOpenDialog;
        std::wstring chosen;
        // The system appends the default extension after a dot of its own.
        if (!open || !open(L"Stellarium Config File|Config.ini", L"ini", L"", chosen)) return false;
        sConfigFile = chosen;
        Globals.uPathStellariumConfig = tk::fs::ExtractFileDir(chosen);
    }
    return true;
}

}  // namespace

void TConfigPanel::BindUpdateEvents() {
    W.btnSetupStellarium.onClick = [this] { btnSetupStellariumClick(); };
}

void TConfigPanel::btnSetupStellariumClick() {
    Globals.uStellariumVersion = GetStellariumVersionFromINI(Globals.uPathFilenameStellariumConfigFileIni);
    if (Globals.uStellariumVersion == sUNKNOWN) {
        if (!AnsweredYes(UnknownVersionMessage(Globals.uHTMLfontColour), kVersionCaption, 400, true)) return;
    } else if (!IsSupportedStellariumVersion(Globals.uStellariumVersion)) {
        if (!AnsweredYes(UnsupportedVersionMessage(Globals.uHTMLfontColour, Globals.uStellariumVersion),
                         kVersionCaption, 450, true))
            return;
    }

    for (const TConflictCheck& c : kConflictChecks) {
        const std::wstring conflict = (this->*c.check)();
        if (conflict.empty()) continue;
        Inform(conflict, c.caption, 450);
        Shell.InvalidateWindow();
        return;
    }

    const TPortsAndKeys commands = PortsAndKeys(W);
    if (FirstPortKeyMismatch(commands) >= 0 &&
        !AnsweredYes(PortKeyConsistencyMessage(Globals.uHTMLfontColour, commands),
                     L"Slew port number/Key number consistency", 400, false)) {
        Shell.InvalidateWindow();
        return;
    }

    if (Globals.uPathStellariumConfig.empty()) Globals.uPathStellariumConfig = GetStellariumConfigPath();
    std::wstring sConfigFile = tk::fs::JoinPath(Globals.uPathStellariumConfig, sCONFIG_FILENAME);
    if (!LocateConfigFile(sConfigFile)) return;

    if (!AnsweredYes(UpdateConfirmationMessage(Globals.uHTMLfontColour, sConfigFile), kConfigurationCaption, 500, true))
        return;
    // Waits for the user: a Yes by time-out would remove the user's other telescopes.
    const bool lClearJSONsettings =
        AnsweredYes(ClearTelescopesJsonQuestion(Globals.uHTMLfontColour), kConfigurationCaption, 400, true);

    // Whatever would refuse telescopes.json is asked before config.ini changes, so that a refusal
    // leaves both of Stellarium's files as they were. Their own messages say what is wrong.
    const std::wstring folder = tk::fs::ExtractFileDir(sConfigFile);
    if (!CheckTelescopeSettingsBeforeUpdate()) return;
    // What telescopes.json will hold: this update's own, started empty or from the file.
    nlohmann::json js = nlohmann::json::object();
    if (!lClearJSONsettings && !ParseExistingJSON(folder, js)) return;

    // The writer has told the user what failed; the settings stay unsaved and the banner shown.
    if (!WriteStellariumConfigSettingsToIniNew(sConfigFile)) return;
    if (!CreateJSONVersionID(js)) return;
    CreateJSONSlewSettings(js);
    CreateJSONSynchSettings(js);
    CreateJSONCancelSettings(js);
    try {
        if (!WriteStellariumSettingsToJSON(Globals.uPathStellariumConfig, js)) return;
    } catch (const std::exception&) {
        Inform(TelescopesJsonNotWrittenMessage(
                   Globals.uHTMLfontColour,
                   TelescopeControlFileName(Globals.uPathStellariumConfig, sTELESCOPES_JSON_FILENAME)),
               L"telescopes.json Error", 450, true);
        return;
    }

    if (IsStellariumRunning())
        Inform(RestartStellariumWarning(Globals.uHTMLfontColour), L"Restart of Stellarium Required", 450);
    Shell.WriteCorvaneSettingsToINI();
    Shell.WriteCorvaneOptionsToINI();
    Shell.Initialize();
    Shell.ListenOnUsedPorts();
    W.labUpdateStellariumNeeded.SetVisible(false);
}
