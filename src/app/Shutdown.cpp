// Ending the program: the confirmed close with its clean-up, the forced shut-down, the reduced
// menu left after the INI files were deleted, and the Help menu.
#include <functional>

#include "app/ExceptionLog.h"
#include "app/Main.h"
#include "common/Datamodule.h"
#include "dialogs/MessageDialog.h"
#include "stellarium_process/ProcessApi.h"
#include "stellarium_process/ProcessesByName.h"
#include "toolkit/FileSys.h"
#include "toolkit/Html.h"

namespace {

// Caption shared by both questions FormClose asks before the program is allowed to close.
const std::wstring kShutdownCaption = L"Shutdown Corvane";

// Returns the button the user pressed; callers go on only when it equals dlBUTTON_YES.
int ShutdownQuestion(const std::wstring& text) {
    return MsgQuestion(text, kShutdownCaption, 500);
}

// A clean-up step that fails is logged and the close goes on: a confirmed close must always
// complete, or the status lines would go on saying "listening" for ports already closed.
void CleanupStep(const std::function<void()>& step) {
    // Nothing is rethrown, so the caller moves to its next step whether or not this one failed;
    // exceptions that are not std::exception are swallowed without a log entry.
    try {
        step();
    } catch (const std::exception& e) {
        std::wstring logFileName;
        LogException(e, logFileName, true);
    } catch (...) {
    }
}

}  // namespace

void TformMain::mnuExitClick() {
    // Close() reaches FormClose through onClose, so the Exit item gets the same parking check and
    // confirmation as closing the window.
    Close();
}

void TformMain::FormClose(tk::TCloseAction& Action) {
    // The bridge call runs on every close attempt; the parking question appears only when it
    // returns false.
    if (!Bridge.AbortSlewAndCheckParked() &&
        ShutdownQuestion(L"Corvane will now shutdown but ASCOM reports that the mount is not parked. <br><br> "
                         L"If it's currently in process of parking, you should wait until fully parked before "
                         L"continuing. <br><br> Continue now?") != dlBUTTON_YES) {
        // Setting None keeps the window open, and ClosedownCleanup does not run.
        Action = tk::TCloseAction::None;
        return;
    }

    const std::wstring confirmation =
        std::wstring(L"Corvane will now shutdown. <br><br> ") +
        L"It is essential that you make sure that your mount is not tracking or slewing.<br><br>" +
        L"In unusual circumstances, Corvane may not shutdown. " + L"In that case, use  \"Options | Force Shutdown\"  menu item" +
        L"<br />" + L"Continue?";
    // This confirmation is asked on every close, even when the mount reported parked.
    if (ShutdownQuestion(confirmation) != dlBUTTON_YES) {
        Action = tk::TCloseAction::None;
        return;
    }
    // Clean-up runs only after every question was answered Yes.
    ClosedownCleanup();
}

void TformMain::ClosedownCleanup() {
    // The timers stop before the sockets close.
    CleanupStep([this] {
        Timer1.SetEnabled(false);
        Timer2.SetEnabled(false);
    });
    CleanupStep([this] {
        for (TCommandRow& row : Commands) row.ServerSocket.Close();
    });
    Bridge.ForgetClient();
    // The conflict checks run before the settings are written, so a use flag they uncheck is what
    // gets saved.
    CleanupStep([this] { Config.CheckPortsAndUncheckUseIfAConflict(); });
    CleanupStep([this] { Config.CheckPrimaryKeysAndUncheckUseIfAConflict(); });
    CleanupStep([this] { Config.CheckAlternateKeysAndUncheckUseIfAConflict(); });
    // After the INI files were deleted nothing is written, so the files are not recreated at exit.
    if (!Globals.uCorvaneINIfileHasBeenDeleted) {
        CleanupStep([this] { WriteCorvaneSettingsToINI(); });
        CleanupStep([this] { WriteCorvaneOptionsToINI(); });
    }
    // Stellarium is stopped only when the user checked the auto-close menu item.
    if (mnuAutoCloseStellarium.Checked()) CleanupStep([] { StopProcess(L"stellarium.exe"); });
    CleanupStep([this] { Bridge.DisconnectMount(); });
}

void TformMain::mnuForceShutdownClick() {
    const std::wstring text =
        std::wstring(L"Corvane will now be forced to shutdown. <br> ") +
        L"Only use this option if a regular shutdown fails.<br><br>" + L"With a forced shutdown, Corvane DOES NO CHECKING " +
        L" OR CLEANUP of Stellarium's or your mount's activities. " +
        L"Only use this option if a regular shutdown fails.<br><br>" + L"As always, check that your mount is not slewing " +
        L"and is properly parked.<br><br>" + L"After shutdown, you should consider re-booting the computer." +
        L"<br />" + L"Continue?";
    // A No throws EAbort, which ends this click handler before the timers stop, so the program
    // keeps running.
    if (MsgQuestion(text, L"Force Corvane to shutdown", 500) != dlBUTTON_YES) throw EAbort(L"");
    Timer1.SetEnabled(false);
    Timer2.SetEnabled(false);
    // Terminate bypasses FormClose, so no settings are saved, no sockets closed and the mount is
    // not disconnected.
    tk::Application::Instance().Terminate();
}

void TformMain::ForceExit() {
    // Only Exit, Help and Force Shutdown remain visible; the option menus and the three group
    // boxes are hidden.
    for (tk::MenuItem* m : {&mnuExit, &mnuHelp, &mnuForceShutdown}) m->SetVisible(true);
    for (tk::MenuItem* m : {&mnuOptions, &mnuAltKeys, &mnuDiagnostic}) m->SetVisible(false);
    for (tk::GroupBox* g : {&grpAscom, &grpStartStellarium, &grpStellariumConfig}) g->SetVisible(false);
}

void TformMain::menuManualClick() {
    const std::wstring guide = tk::GetPlatform().ProgramFolder() + L"corvane_user_guide.pdf";
    if (!tk::fs::FileExists(guide)) {
        MsgInformation(L"User manual file not found, try re-installing Corvane.", L"Manual Error", 320);
        return;
    }
    // 32 or less: the shell found no program to show the guide (or could not start it).
    if (GetProcessApi().ShellOpen(guide, L"", L"", swShowNormal) > 32) return;
    // It waits for OK: the user needs the time to note the path.
    MsgInformationNoTimer(L"The user manual could not be opened. Is a program for PDF files installed?<br><br>"
                   L"You can open the manual yourself; it is:<br><b>" +
                       tk::HtmlText(guide) + L"</b>",
                   L"Manual Error", 600);
}

void TformMain::BindShutdownEvents() {
    // Until this runs, closing the window, the Exit and Force Shutdown items and the manual item
    // have no handlers attached.
    onClose = [this](tk::TCloseAction& action) { FormClose(action); };
    mnuExit.onClick = [this] { mnuExitClick(); };
    mnuForceShutdown.onClick = [this] { mnuForceShutdownClick(); };
    menuManual.onClick = [this] { menuManualClick(); };
}
