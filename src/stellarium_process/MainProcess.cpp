// The Stellarium process's part of the main window: starting Stellarium and giving it the focus,
// its command line, and the mount driver's window items.
#include "stellarium_process/MainProcess.h"

#include "common/Datamodule.h"
#include "dialogs/MessageDialog.h"
#include "stellarium_process/CommandLineDialog.h"
#include "stellarium_process/DriverWindowDialog.h"
#include "stellarium_process/ProcessApi.h"
#include "stellarium_process/ProcessPanel.h"
#include "stellarium_process/ProcessRules.h"
#include "stellarium_process/ProcessesByName.h"
#include "toolkit/Platform.h"

namespace {

const std::wstring kRunErrorText =
    L"Error - unable to run Stellarium. Check:<br>"
    L"     Options | Modify Stellarium Command Line... <br>"
    L"to be sure it's pointing at the correct location.<br>"
    L"The path could be one of the following:<br> "
    L"  C:\\Program Files\\Stellarium\\stellarium.exe<br>"
    L"or<br>"
    L"  C:\\Program Files (x86)\\Stellarium\\stellarium.exe";

}  // namespace

bool IsStellariumRunning() {
    return processExists(sSTELLARIUM_EXE);
}

void TProcessPanel::RunStellarium() {
    if (IsStellariumRunning()) return;
    const TStellariumCommand cmd = ParseStellariumCommandLine(Globals.uStellariumCommandLine);
    tk::GetPlatform().DebugOutput(L"RunStellarium:sCmd=<" + cmd.program + L"> sParams=<" + cmd.params +
                                  L"> sPath=<" + cmd.folder + L">");
    // An empty program is not handed to the shell, which might open a folder instead of failing.
    // Otherwise the shell returns at once; Stellarium is never waited for or watched.
    const bool started =
        !cmd.program.empty() && GetProcessApi().ShellOpen(cmd.program, cmd.params, cmd.folder, swShowNormal) > 32;
    if (!started) MsgInformationNoTimer(kRunErrorText, L"Stellarium Error", 400);
}

void TProcessPanel::GiveStellariumFocus() {
    ProcessApi& api = GetProcessApi();
    H = api.FindTopWindowByTitle(L"Stellarium " + Globals.uStellariumVersion);
    if (!H) return;
    // Maximising first makes the window active; restoring then gives it back its normal size.
    api.BringToTop(H);
    api.ShowWindowCmd(H, swShowMaximized);
    api.ShowWindowCmd(H, swShowNormal);
}

void TProcessPanel::btnStartStellariumClick() {
    // When the first show did not finish, only the focus is tried.
    if (Shell.ShowCompleted() && !IsStellariumRunning())
        RunStellarium();
    else
        GiveStellariumFocus();
}

void TProcessPanel::menuStellariumCommandLineClick() {
    Globals.uStellariumCommandLine =
        dlgCmdLine(Shell.WindowColor(), W.edtMountID.Font().color, L"Command Line",
                   L"Enter command line used to run Stellarium. Or use [...] browse button to locate.:",
                   Globals.uStellariumCommandLine);
}

void TProcessPanel::mnuMinimizeMountDriverWindowonConnectClick() {
    W.mnuMinimizeMountDriverWindowonConnect.SetChecked(!W.mnuMinimizeMountDriverWindowonConnect.Checked());
}

void TProcessPanel::mnuSetupMinimizeMountDriverWindowClick() {
    SetupMinimizeDriverWindowOptions();
}

void TProcessPanel::BindProcessEvents() {
    W.btnStartStellarium.onClick = [this] { btnStartStellariumClick(); };
    W.menuStellariumCommandLine.onClick = [this] { menuStellariumCommandLineClick(); };
    W.mnuMinimizeMountDriverWindowonConnect.onClick = [this] { mnuMinimizeMountDriverWindowonConnectClick(); };
    W.mnuSetupMinimizeMountDriverWindow.onClick = [this] { mnuSetupMinimizeMountDriverWindowClick(); };
}
