#pragma once
// State that the program's parts share outside the main window's controls, and the named
// constants that several parts use. Everything here lives for the whole run and is used only on
// the GUI thread.
#include <string>

#include "toolkit/Types.h"

// ---- paths and versions ----
extern std::wstring uPathStellariumConfig;
extern std::wstring uPathFilenameStellariumConfigFileIni;
extern std::wstring uPathFileNameCvaneIni;
extern std::wstring uPathFileNameCvaneIniOptions;
extern std::wstring uPathFilenameAltKeysTxt;
extern std::wstring uStellariumVersion;
extern std::wstring uActualVersion;
extern std::wstring uVersionStoredOnINI;
extern std::wstring uStellariumCommandLine;
extern std::wstring uWordOne;
extern std::wstring uWordTwo;

// ---- message dialog and sounds ----
extern int uMsgDlgTimeout;  // milliseconds; exactly 100 s means no time-out
extern bool uBeepEnabled;

// ---- colours ----
extern TColor uCustomPanelColour;
extern TColor uCustomBackgroundColour;
extern TColor uCustomFontColour;
extern TColor uCurrentBackgroundColour;
extern TColor uCurrentFontColour;
extern TColor uCurrentPanelColour;
extern std::wstring uHTMLfontColour;

// ---- flags and the main window's remembered bounds ----
extern bool uCorvaneINIfileHasBeenDeleted;
extern int uFormLeft;
extern int uFormTop;
extern int uFormHeight;
extern int uFormWidth;
extern bool uFormIsMinimized;

// ---- Stellarium window geometry ----
extern std::wstring uStellariumCustom_WinSize;
extern int uWindowSizeIndex;
extern int uStellariumCustom_screen;
extern int uStellariumCustom_x;
extern int uStellariumCustom_y;
extern int uStellariumCustom_w;
extern int uStellariumCustom_h;

// ---- named constants ----
constexpr unsigned short DEFAULT_PORT_SLEW = 10001;
constexpr unsigned short DEFAULT_PORT_SYNC = 10003;
constexpr unsigned short DEFAULT_PORT_CANCEL = 10005;
constexpr wchar_t DEFAULT_PRIMARY_KEY_SLEW = L'1';
constexpr wchar_t DEFAULT_PRIMARY_KEY_SYNC = L'3';
constexpr wchar_t DEFAULT_PRIMARY_KEY_CANCEL = L'5';
constexpr double MIN_POLL_RATE = 0.5;
constexpr double MAX_POLL_RATE = 2.0;
constexpr signed char MIN_MSG_TIMEOUT = 3;
constexpr signed char MAX_MSG_TIMEOUT = 100;
inline const std::wstring COLOUR_SETTINGS = L"Colour Settings";

inline const std::wstring sCONFIG_FILENAME = L"Config.ini";
inline const std::wstring sCORVANE_CONFIG_FILENAME = L"Corvane.INI";
inline const std::wstring sCORVANE_OPTIONS_INI = L"CorvaneOptions.ini";
inline const std::wstring sALT_KEYS_FILENAME = L"AlternateKeysCodes.txt";
inline const std::wstring sTELESCOPES_JSON_FILENAME = L"telescopes.json";
inline const std::wstring sDEVICE_MODELS_JSON_FILENAME = L"device_models.json";
inline const std::wstring sTELESCOPES_MODULES_FOLDER = L"modules";
inline const std::wstring sTELESCOPES_TELESCOPECONTROL_FOLDER = L"TelescopeControl";
inline const std::wstring sTELESCOPES_JSON_FOLDER = L"modules\\TelescopeControl";
inline const std::wstring sUNKNOWN = L"Unknown";
inline const std::wstring sSYNC_TELESCOPE_NAME = L"SYNC";
inline const std::wstring sCANCEL_TELESCOPE_NAME = L"CANCEL";
// Sections and keys of Stellarium's config.ini, spelled as Stellarium writes them.
inline const std::wstring sASTRO_SECTION = L"astro";
inline const std::wstring sVIDEO_SECTION = L"video";
inline const std::wstring sSHORTCUTS_SECTION = L"shortcuts";
inline const std::wstring sPLUGINS_AT_STARTUP = L"plugins_load_at_startup";
inline const std::wstring sTELESCOPECONTROL = L"TelescopeControl";

// The data module: a container without components; its creation reads the colour choice early.
class TdmDatamodule {
public:
    TdmDatamodule();  // runs DataModuleCreate
    void DataModuleCreate();
};
extern TdmDatamodule* dmDatamodule;

namespace Datamodule {
// The roaming application-data folder + "\Stellarium" when it exists, else empty.
std::wstring GetStellariumConfigPath();
// "<folder>\Corvane.INI" for that folder, or empty when there is none.
std::wstring GetCorvaneIniName();
// The early read of the colour switch and the custom background colour.
void ReadCorvaneSettingsFromINI(const std::wstring& pIniFileName);
}  // namespace Datamodule
