// The main window's configuration diagnostic: it gathers the settings from the controls and
// hands them to the checks of Stellarium's files.
#include <string>

#include "common/Datamodule.h"
#include "common/MainHooks.h"
#include "dialogs/MessageDialog.h"
#include "stellarium_config/AlternateKeys.h"
#include "stellarium_config/ConfigIniCheck.h"
#include "stellarium_config/ConfigPanel.h"
#include "stellarium_config/DiagnosticReport.h"
#include "toolkit/Exceptions.h"
#include "toolkit/FileSys.h"
#include "toolkit/Platform.h"

namespace {

// The key code of the entry chosen in an alternate-key list. With nothing chosen the lookup has no
// entry to go by and fails.
std::wstring ChosenAltKeyCode(const TStringList* altKeyOptions, const tk::ComboBox& list) {
    std::wstring code;
    if (!AltKeyCodeAt(altKeyOptions, list.ItemIndex(), code))
        throw Exception(L"List index out of bounds (" + std::to_wstring(list.ItemIndex()) + L")");
    return code;
}

}  // namespace

std::wstring TConfigPanel::CheckStellariumINI(const std::wstring& sConfigFile) {
    TConfigIniCheckSettings settings;
    settings.useSlewAltKey = W.cbUseSlewAltKey.Checked();
    settings.slewPrimaryKey = W.cmbSlewPrimaryKey.Text();
    settings.useDefaultSolarHourKeys = W.mnuUseDefaultSolarHourKeys.Checked();
    settings.slewAltKeyCode = [this] { return ChosenAltKeyCode(AltKeyOptions.get(), W.cmbSlewAltKey); };

    TConfigIniCheck check;
    if (tk::fs::FileExists(sConfigFile)) {
        // A file that cannot be read reads as empty, as every INI read does.
        std::string bytes;
        tk::fs::ReadFileBytes(sConfigFile, bytes);
        const stellarium_config::StellariumIni file(bytes);
        check = CheckConfigIni(&file, settings);
    } else {
        check = CheckConfigIni(nullptr, settings);
    }
    // The diagnostic shows the banner whatever "Hide Update Message" says.
    if (check.showBanner) W.labUpdateStellariumNeeded.SetVisible(true);
    if (!check.error.empty()) tk::GetPlatform().ShowMessage(check.error);
    return check.sentence;
}

std::wstring TConfigPanel::PerformDiagnosticReport() {
    TDiagnosticChecks checks;
    checks.slew = [this](const std::wstring& folder) { return CheckJSONSlewSettings(folder); };
    checks.sync = [this](const std::wstring& folder) { return CheckJSONSyncSettings(folder); };
    checks.cancel = [this](const std::wstring& folder) { return CheckJSONCancelSettings(folder); };
    checks.configIni = [this](const std::wstring& configIni) { return CheckStellariumINI(configIni); };
    const TDiagnosticReport r = BuildDiagnosticReport(Globals.uPathStellariumConfig, checks);
    if (r.showBanner) W.labUpdateStellariumNeeded.SetVisible(true);
    return r.report;
}

void TConfigPanel::mnuDiagnosticClick() {
    const std::wstring report = PerformDiagnosticReport();
    if (report.empty()) {
        W.labUpdateStellariumNeeded.SetVisible(false);
        MsgReportNoBeep(sDIAGNOSTIC_ALL_CLEAR, sDIAGNOSTIC_CAPTION, 320);
    } else {
        MsgReportNoBeep(report, sDIAGNOSTIC_CAPTION, 550);
    }
}

void TConfigPanel::RunInitialDiagnostic() {
    if (PerformDiagnosticReport().empty()) return;
    W.labUpdateStellariumNeeded.SetVisible(true);
    MsgInformation(sDIAGNOSTIC_STARTUP_ADVICE, sDIAGNOSTIC_CAPTION, 500);
}
