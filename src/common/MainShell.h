#pragma once
// What the parts of the main window ask of the window as a whole: the update banner, the reduced
// window, the reduced menu after deleted INI files, saving the settings, taking the settings up
// again, listening on the used ports, and the window's own paint, width, colour and state of its
// show. The window (app/Main) answers them, so that no part needs to know another; this is the
// parts' only way to the window itself (their controls are in MainControls.h).
// This header includes only the toolkit's basic types.
#include "toolkit/Types.h"

class TMainShell {
public:
    // Shows the update banner exactly when "Hide Update Message" is not checked.
    virtual void ShowUpdateBanner() = 0;
    // Reduces the window to its strip at the checked place.
    virtual void PositionMinimizedForm() = 0;
    // Leaves only Exit, Help and Force Shutdown in the menu and hides the three groups; the
    // program runs on until the user closes it.
    virtual void ForceExit() = 0;
    // Writes the window's settings and options to the program's settings files.
    virtual void WriteCorvaneSettingsToINI() = 0;
    virtual void WriteCorvaneOptionsToINI() = 0;
    // Takes the settings up again: ports, keys, menu items and the automatic starts.
    virtual void Initialize() = 0;
    // Opens the listening port of every command whose primary key is used.
    virtual void ListenOnUsedPorts() = 0;
    // Has the whole window painted again.
    virtual void InvalidateWindow() = 0;
    // Whether the window's last show ran to its end: false while a show runs, and after one that
    // stopped early (a missing Stellarium folder, a failure).
    virtual bool ShowCompleted() = 0;
    // The window's background colour.
    virtual TColor WindowColor() = 0;
    // Sets the window's outer width.
    virtual void SetWindowWidth(int width) = 0;

protected:
    ~TMainShell() = default;
};
