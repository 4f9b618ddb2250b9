#include "app/Datamodule.h"
#include "app/Main.h"
#include "dialogs/uJlMsgHTML.h"
#include "stellarium_process/MainProcess.h"
#include "stellarium_process/ProcessApi.h"
#include "stellarium_process/ProcessRules.h"
#include "stellarium_process/Utility.h"
#include "toolkit/Platform.h"

std::uintptr_t H = 0;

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

void TformMain::RunStellarium() {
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

void GiveStellariumFocus() {
    ProcessApi& api = GetProcessApi();
    H = api.FindTopWindowByTitle(L"Stellarium " + Globals.uStellariumVersion);
    if (!H) return;
    // Maximising first makes the window active; restoring then gives it back its normal size.
    api.BringToTop(H);
    api.ShowWindowCmd(H, swShowMaximized);
    api.ShowWindowCmd(H, swShowNormal);
}

void TformMain::btnStartStellariumClick() {
    // Tag stays 0 when the first show did not finish; then only the focus is tried.
    if (Tag() != 0 && !IsStellariumRunning())
        RunStellarium();
    else
        GiveStellariumFocus();
}

void TformMain::BindProcessEvents() {
    btnStartStellarium.onClick = [this] { btnStartStellariumClick(); };
    mnuMinimizeMountDriverWindowonConnect.onClick = [this] { mnuMinimizeMountDriverWindowonConnectClick(); };
    mnuSetupMinimizeMountDriverWindow.onClick = [this] { mnuSetupMinimizeMountDriverWindowClick(); };
}
