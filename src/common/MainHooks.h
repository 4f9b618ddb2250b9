#pragma once
// What the main window needs of the window system beyond the control layer. The Windows start-up
// installs the hooks; headless (tests) they are empty: the colour dialog then counts as cancelled
// and bringing the window forward does nothing.
#include <functional>
#include <string>

#include "toolkit/Form.h"
#include "toolkit/Types.h"

struct TMainWindowHooks {
    // Runs the colour dialog centred over the application's top window. True when the user
    // confirmed a colour, which is then in chosen. The dialog is one object for the whole run and
    // opens with the last colour confirmed (black the first time); it is never preset.
    std::function<bool(TColor& chosen)> executeColorDialog;
    // Runs the file-open dialog centred over the application's top window, starting in
    // initialDir (empty: the system's choice of folder). True when the user picked an existing
    // file, whose full name is then in fileName.
    std::function<bool(const std::wstring& filter, const std::wstring& defaultExt, const std::wstring& initialDir,
                       std::wstring& fileName)>
        executeOpenDialog;
    // Puts the form's window in the foreground.
    std::function<void(tk::Form& form)> setForegroundWindow;
};
TMainWindowHooks& MainWindowHooks();
