/*
 * Toggles the check mark of the minimize-driver-window-on-connect menu item and opens the dialog
 * for its title words.
 */
#include "app/Main.h"
#include "stellarium_process/frm_MinimizeDriverWindowSetup.h"

void TformMain::mnuMinimizeMountDriverWindowonConnectClick() {
    mnuMinimizeMountDriverWindowonConnect.SetChecked(!mnuMinimizeMountDriverWindowonConnect.Checked());
}

void TformMain::mnuSetupMinimizeMountDriverWindowClick() {
    SetupMinimizeDriverWindowOptions();
}
