#pragma once
// The sections and keys of Stellarium's config.ini that the program reads, writes or checks,
// spelled as Stellarium writes them (its names are case-sensitive), and the shortcut
// values the program gives the keys it sets.
#include <string>

inline const std::wstring sASTRO_SECTION = L"astro";
inline const std::wstring sVIDEO_SECTION = L"video";
inline const std::wstring sSHORTCUTS_SECTION = L"shortcuts";
inline const std::wstring sPLUGINS_AT_STARTUP = L"plugins_load_at_startup";
inline const std::wstring sTELESCOPECONTROL = L"TelescopeControl";

namespace stellarium_config {

// The version of Stellarium that wrote the file.
inline const std::wstring kMainSection = L"main";
inline const std::wstring kVersionKey = L"version";

// Older Stellarium versions kept their telescopes in config.ini, before telescopes.json: a section
// of numbered entries, and two flags in [astro].
inline const std::wstring kTelescopesSection = L"telescopes";
inline const wchar_t* const kLegacyTelescopeKeys[] = {L"1", L"2", L"3", L"4", L"5", L"6",
                                                      L"7", L"8", L"9", L"0", L"1_ocular_1", L"1_ocular_0"};
inline const wchar_t* const kLegacyAstroFlags[] = {L"flag_telescope_name", L"flag_telescopes"};

// [video]: Stellarium's window.
inline const wchar_t* const kFullscreen = L"fullscreen";
inline const wchar_t* const kScreenNumber = L"screen_number";
inline const wchar_t* const kScreenX = L"screen_x";
inline const wchar_t* const kScreenY = L"screen_y";
inline const wchar_t* const kScreenW = L"screen_w";
inline const wchar_t* const kScreenH = L"screen_h";

// [plugins_load_at_startup]: the oculars plug-in, switched on beside the telescope control.
inline const wchar_t* const kOculars = L"Oculars";

// [shortcuts]: followed by a primary key's digit, the action that moves that telescope to the
// selected object.
inline const std::wstring kMoveToSelection = L"actionMove_Telescope_To_Selection_";

struct TKeyValue {
    const wchar_t* key;
    const wchar_t* value;
};

// [shortcuts]: the solar-hour keys on the number pad's 8, 5 and 2.
inline constexpr TKeyValue kSolarHourKeys[] = {
    {L"actionAdd_Solar_Hour", L"8"},
    {L"actionReturn_To_Current_Time", L"5"},
    {L"actionSubtract_Solar_Hour", L"2"},
};

// Stellarium's own "no shortcut": it ignores a blank value and keeps its default keys then.
inline constexpr wchar_t kNoShortcut[] = L"\"\"";

// [shortcuts]: the window keys taken off the function keys. The search window alone keeps a
// shortcut: without one it could not be opened at all.
inline constexpr TKeyValue kFunctionKeyShortcuts[] = {
    {L"actionShow_Help_Window_Global", kNoShortcut},
    {L"actionShow_Configuration_Window_Global", kNoShortcut},
    {L"actionShow_Search_Window_Global", L"Ctrl+F"},
    {L"actionShow_SkyView_Window_Global", kNoShortcut},
    {L"actionShow_DateTime_Window_Global", kNoShortcut},
    {L"actionShow_Location_Window_Global", kNoShortcut},
    {L"actionShow_Shortcuts_Window_Global", kNoShortcut},
    {L"actionShow_AstroCalc_Window_Global", kNoShortcut},
    {L"actionSet_Full_Screen_Global", kNoShortcut},
    {L"actionShow_ScriptConsole_Window_Global", kNoShortcut},
};

}  // namespace stellarium_config
