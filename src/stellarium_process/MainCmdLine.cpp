/*
 * Lets the user edit the command line that starts Stellarium in a dialog seeded with the stored
 * line, and binds that menu item and the INI-deletion item to their handlers.
 */
#include "app/Datamodule.h"
#include "app/Main.h"
#include "stellarium_process/dlg_GetStellariumCmdLine.h"

void TformMain::menuStellariumCommandLineClick() {
    Globals.uStellariumCommandLine =
        dlgCmdLine(Color(), edtMountID.Font().color, L"Command Line",
                   L"Enter command line used to run Stellarium. Or use [...] browse button to locate.:",
                   Globals.uStellariumCommandLine);
}

void TformMain::BindCmdLineAndIniDeletionEvents() {
    menuStellariumCommandLine.onClick = [this] { menuStellariumCommandLineClick(); };
    mnuDeleteINIfiles.onClick = [this] { mnuDeleteINIfilesClick(); };
}
