#pragma once
// The Stellarium process's part of the main window: the "Start Stellarium" button, the command
// line of Stellarium and the mount driver's window items of the Options menu. It keeps the handle of
// Stellarium's window.
#include <cstdint>

#include "common/MainControls.h"
#include "common/MainShell.h"

class TProcessPanel {
public:
    TProcessPanel(TMainControls& controls, TMainShell& shell) : W(controls), Shell(shell) {}

    // Connects the "Start Stellarium" button and the menu items to their handlers.
    void BindProcessEvents();
    void RunStellarium();
    // Brings Stellarium's window to the front when it runs.
    void GiveStellariumFocus();
    void btnStartStellariumClick();
    void menuStellariumCommandLineClick();

    // ---- driver window ----
    void mnuMinimizeMountDriverWindowonConnectClick();
    void mnuSetupMinimizeMountDriverWindowClick();

    // ---- test seam ----
    // The part's private state, for tests that arrange or inspect it; the program never uses it.
    struct TTestSeam {
        std::uintptr_t& H;
    };
    TTestSeam TestSeam() { return {H}; }

private:
    TMainControls& W;
    TMainShell& Shell;
    // Stellarium's window as the last GiveStellariumFocus found it; 0 when none was found.
    std::uintptr_t H = 0;
};
