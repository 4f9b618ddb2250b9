#pragma once
// Stellarium's config.ini: where it is, the telescope-control switch, the version, the keys the
// configuration update writes and the shortcut keys.
//
// Everything here reads and writes the file as Stellarium reads it (StellariumIni.h). An edit is
// made to the whole file in memory and written once, replacing the old file only when complete:
// a half-written update would leave Stellarium with a mix of old and new keys.
#include <array>
#include <functional>
#include <string>

#include "common/Commands.h"
#include "stellarium_config/StellariumIni.h"

// The start-up lookups that report a missing folder or file ("Config.ini path error", a message
// that waits for OK) and ask the program to end; both return what they found (the folder is empty
// when missing).
std::wstring GetStellariumConfigPath();
std::wstring GetStellariumIniName();
// A message with an OK button in the system's colours, for start-up before the colour scheme is
// known; the text is shown as given.
void ShowInStartupColours(const std::wstring& text, const std::wstring& caption, int width);

namespace stellarium_config {

// Stellarium reads the telescope-control switch as "true" in any letter case.
bool TelescopeControlIsOn(const StellariumIni& doc);
// Writes " true" to the switch unless it is on already; false when it was on.
bool ForceTelescopeControlOn(StellariumIni& doc);

// The version in Stellarium's "main" section, or "Unknown" when Stellarium reads none.
std::wstring VersionFromConfig(const StellariumIni& doc);

// The shortcut tables. Each returns false when a value could not be stored.
bool SetDefaultSolarHourKeys(StellariumIni& doc);
bool SetSolarHourKeysTo258(StellariumIni& doc);
bool RemoveFunctionKeyShortcuts(StellariumIni& doc);
bool RestoreFunctionKeyShortcuts(StellariumIni& doc);

// Stellarium cuts a shortcut value at '#' or ';' and takes a blank as the separator of two
// shortcuts, so such a code would be lost silently; an empty code binds no key at all.
bool IsAltKeyCodeStorable(const std::wstring& code);

// What one telescope command contributes to the shortcuts: its primary key list's text and,
// when its alternate key is in use, the code of the alternate key chosen.
struct TTelescopeShortcut {
    std::wstring primaryKeyText;
    bool useAltKey = false;
    bool altKeySelected = false;  // the alternate-key list has an entry selected
    std::wstring altKeyCode;
};

struct TStellariumWindow {
    std::wstring winSize;  // "maximized", "custom" or a size "WxH"
    int screen = 0, x = 0, y = 0, w = 0, h = 0;
};

// Everything the configuration update writes into config.ini.
struct TConfigIniUpdate {
    bool altKeysManagedByCorvane = false;
    std::array<TTelescopeShortcut, 3> commands;  // slew, sync, cancel, in the order of TCommand
    bool useDefaultSolarHourKeys = true;
    TStellariumWindow window;
};

// Empty when the update can be written as a whole; else why not, as HTML for a message.
std::wstring CheckConfigIniUpdate(const TConfigIniUpdate& u);
// The telescope section cleared, the telescope flags off, the window, the two plug-ins.
bool ApplyTelescopeAndWindowKeys(StellariumIni& doc, const TConfigIniUpdate& u);
// The three "actionMove_Telescope_To_Selection_" lines for the commands' primary keys.
bool ApplyTelescopeShortcuts(StellariumIni& doc, const TConfigIniUpdate& u);
bool ApplySolarHourKeys(StellariumIni& doc, bool useDefaultKeys);

enum class TEditResult { Written, Unchanged, Missing, Failed };
// Reads the file, runs the edit on it in memory and, when the edit succeeded and changed
// something, writes the file once through the atomic replace. A missing file is not created;
// a failed edit or write leaves the file as it was.
TEditResult EditConfigIni(const std::wstring& fileName, const std::function<bool(StellariumIni&)>& edit);

}  // namespace stellarium_config
