#pragma once
// Whether Stellarium's config.ini still holds what "Update Stellarium Configuration..." writes:
// no telescope settings of older Stellarium versions, the telescope-control plug-in switched on,
// the slew command's alternate shortcut and the solar-hour keys as chosen. The check only reads;
// it answers with the one sentence of the finding that matters most. It reads the file as
// Stellarium reads it, so that it finds what Stellarium will find.
#include <functional>
#include <string>

#include "stellarium_config/StellariumIni.h"

// The findings' sentences, exactly as the report shows them ("\n" shows as a blank there).
extern const std::wstring sCHECK_LEGACY_TELESCOPES;
extern const std::wstring sCHECK_TELESCOPECONTROL_OFF;
extern const std::wstring sCHECK_SLEW_ALT_KEY_MISSING;
extern const std::wstring sCHECK_SLEW_ALT_KEY_MISMATCH;
extern const std::wstring sCHECK_SOLAR_HOUR_KEYS;

// The main window's settings that the check compares the file with.
struct TConfigIniCheckSettings {
    bool useSlewAltKey = false;          // cbUseSlewAltKey checked
    std::wstring slewPrimaryKey;         // cmbSlewPrimaryKey's text; its first character is the digit
    bool useDefaultSolarHourKeys = false;  // mnuUseDefaultSolarHourKeys checked
    // The key code of the slew alternate key chosen in cmbSlewAltKey. Asked only when the file has
    // a slew shortcut to compare; it may throw when there is nothing chosen to look up.
    std::function<std::wstring()> slewAltKeyCode;
};

struct TConfigIniCheck {
    std::wstring sentence;  // empty when nothing was found
    bool showBanner = false;
    // The text of an error that stopped the reading half-way, for a plain message box; the
    // sentence then rests on what was read before it.
    std::wstring error;
};

// `file` is the parsed config.ini, or nullptr when there is no such file.
TConfigIniCheck CheckConfigIni(const stellarium_config::StellariumIni* file, const TConfigIniCheckSettings& settings);
