#include "stellarium_config/ConfigIniCheck.h"

#include <exception>

#include "stellarium_config/ConfigIniNames.h"
#include "toolkit/IniFile.h"
#include "toolkit/Exceptions.h"
#include "toolkit/Text.h"

const std::wstring sCHECK_LEGACY_TELESCOPES =
    L"There are previous configurations that still exist in \nStellarium's config.ini that need to be fixed with "
    L"the Update button.";
const std::wstring sCHECK_TELESCOPECONTROL_OFF =
    L"Stellarium has been run once  but needs to be configured for Corvane.\nStellarium's config.ini needs to be "
    L"fixed with the Update button.";
const std::wstring sCHECK_SLEW_ALT_KEY_MISSING = L"Slew Alternate key not properly configured.";
const std::wstring sCHECK_SLEW_ALT_KEY_MISMATCH = L"Selected alternate slew key does not not match ini file.";
const std::wstring sCHECK_SOLAR_HOUR_KEYS = L"Solar Alternate keys not properly configured.";

namespace {

using namespace stellarium_config;

std::wstring ReadValue(const StellariumIni& file, const std::wstring& section, const std::wstring& key) {
    std::wstring value;
    file.Read(section, key, value);
    return value;
}

// A flag reads as set when it is "true" in any letter case or a whole number other than 0.
bool FlagIsSet(const StellariumIni& file, const std::wstring& key) {
    const std::wstring value = ReadValue(file, sASTRO_SECTION, key);
    int number = 0;
    if (tk::TryParseIniInteger(value, number)) return number != 0;
    return AsciiUpperCase(value) == L"TRUE";
}

bool LegacyTelescopesExist(const StellariumIni& file) {
    for (const wchar_t* key : kLegacyTelescopeKeys)
        if (file.Holds(kTelescopesSection, key)) return true;
    for (const wchar_t* key : kLegacyAstroFlags)
        if (FlagIsSet(file, key)) return true;
    return false;
}

// The slew shortcut must hold the chosen key code at the start of one of its blank-separated
// words, in any letter case; being a text search, it lets "F1" pass a shortcut of "F10".
std::wstring SlewAltKeyFinding(const StellariumIni& file, const TConfigIniCheckSettings& settings,
                               bool& showBanner) {
    const std::wstring digit = settings.slewPrimaryKey.substr(0, 1);
    const std::wstring key = kMoveToSelection + digit;
    if (!file.Holds(sSHORTCUTS_SECTION, key)) {
        showBanner = true;
        return sCHECK_SLEW_ALT_KEY_MISSING;
    }
    const std::wstring code = settings.slewAltKeyCode ? settings.slewAltKeyCode() : std::wstring();
    const std::wstring shortcut = ReadValue(file, sSHORTCUTS_SECTION, key);
    if ((L" " + AsciiUpperCase(shortcut)).find(L" " + AsciiUpperCase(code)) == std::wstring::npos)
        return sCHECK_SLEW_ALT_KEY_MISMATCH;
    return {};
}

bool SolarHourKeysAsChosen(const StellariumIni& file, bool useDefaultKeys) {
    for (const TKeyValue& key : kSolarHourKeys)
        if (file.Holds(sSHORTCUTS_SECTION, key.key) == useDefaultKeys) return false;
    return true;
}

}  // namespace

TConfigIniCheck CheckConfigIni(const StellariumIni* file, const TConfigIniCheckSettings& settings) {
    TConfigIniCheck check;
    bool previousConfigExists = false;
    std::wstring telescopeControl;
    if (file) {
        try {
            telescopeControl = ReadValue(*file, sPLUGINS_AT_STARTUP, sTELESCOPECONTROL);
            previousConfigExists = LegacyTelescopesExist(*file);
            if (settings.useSlewAltKey) check.sentence = SlewAltKeyFinding(*file, settings, check.showBanner);
            if (!SolarHourKeysAsChosen(*file, settings.useDefaultSolarHourKeys)) {
                check.showBanner = true;
                check.sentence = sCHECK_SOLAR_HOUR_KEYS;
            }
        } catch (const std::exception& e) {
            check.error = ExceptionMessage(e);
        }
    }
    // Without the plug-in, or with telescopes of an older Stellarium in the way, nothing else
    // can work: those findings outrank the keys.
    if (previousConfigExists)
        check.sentence = sCHECK_LEGACY_TELESCOPES;
    else if (telescopeControl != L"true")
        check.sentence = sCHECK_TELESCOPECONTROL_OFF;
    return check;
}
