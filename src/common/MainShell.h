#pragma once
// What the parts of the main window ask of the window as a whole: the update banner, the reduced
// window, the reduced menu after deleted INI files, saving the settings, taking the settings up
// again, and listening on the used ports. The window (app/Main) answers them, so that no part
// needs to know another.
// This header includes nothing.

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

protected:
    ~TMainShell() = default;
};
