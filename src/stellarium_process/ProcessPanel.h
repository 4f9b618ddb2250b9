#pragma once
// The Stellarium process's part of the main window: the "Start Stellarium" button, the command
// line of Stellarium and the mount driver's window items of the Options menu.
#include "common/MainControls.h"

class TProcessPanel {
public:
    explicit TProcessPanel(TMainControls& controls) : W(controls) {}

    // Connects the "Start Stellarium" button and the menu items to their handlers.
    void BindProcessEvents();
    void RunStellarium();
    void btnStartStellariumClick();
    void menuStellariumCommandLineClick();

    // ---- driver window ----
    void mnuMinimizeMountDriverWindowonConnectClick();
    void mnuSetupMinimizeMountDriverWindowClick();

private:
    TMainControls& W;
};
