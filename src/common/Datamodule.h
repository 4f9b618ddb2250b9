#pragma once
// State that the program's parts share outside the main window's controls, and the named
// constants that several parts use. Everything here lives for the whole run and is used only on
// the GUI thread.
#include <string>

#include "toolkit/Types.h"

// The program-wide variables, gathered in one struct so that the whole set can be saved, put back
// or reset at once (a test starts from `Globals = TProgramWide{}` or a saved copy). Each field
// keeps the variable's own name; the initial values are those the program starts with.
struct TProgramWide {
    // ---- paths and versions ----
    std::wstring uPathStellariumConfig;
    std::wstring uPathFilenameStellariumConfigFileIni;
    std::wstring uPathFileNameCvaneIni;
    std::wstring uPathFileNameCvaneIniOptions;
    std::wstring uPathFilenameAltKeysTxt;
    std::wstring uStellariumVersion;
    std::wstring uActualVersion;
    std::wstring uVersionStoredOnINI;
    std::wstring uStellariumCommandLine;
    std::wstring uWordOne;
    std::wstring uWordTwo;

    // ---- message dialog and sounds ----
    int uMsgDlgTimeout = 0;  // milliseconds; exactly 100 s means no time-out
    bool uBeepEnabled = false;

    // ---- colours ----
    TColor uCustomPanelColour = 0;
    TColor uCustomBackgroundColour = 0;
    TColor uCustomFontColour = 0;
    TColor uCurrentBackgroundColour = 0;
    TColor uCurrentFontColour = 0;
    TColor uCurrentPanelColour = 0;
    std::wstring uHTMLfontColour = L"<Font Color=Black>";

    // ---- flags and the main window's remembered bounds ----
    bool uCorvaneINIfileHasBeenDeleted = false;
    int uFormLeft = 0;
    int uFormTop = 0;
    int uFormHeight = 0;
    int uFormWidth = 0;
    bool uFormIsMinimized = false;

    // ---- Stellarium window geometry ----
    std::wstring uStellariumCustom_WinSize;
    int uWindowSizeIndex = 0;
    int uStellariumCustom_screen = 0;
    int uStellariumCustom_x = 0;
    int uStellariumCustom_y = 0;
    int uStellariumCustom_w = 0;
    int uStellariumCustom_h = 0;
};
extern TProgramWide Globals;

// ---- named constants ----
// The ports read from a settings file that has none or a bad one (a first start): then the ports listened on.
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

// The data module: a container without components; its creation reads the colour choice early.
class TdmDatamodule {
public:
    TdmDatamodule();  // runs DataModuleCreate
    void DataModuleCreate();
};
extern TdmDatamodule* dmDatamodule;

namespace Datamodule {
// The roaming application-data folder + "\Stellarium" when it exists, else empty. It reports
// nothing; the start-up's GetStellariumConfigPath (stellarium_config/ConfigIni.h) builds on it
// and reports a missing folder.
std::wstring FindStellariumUserFolder();
// "<folder>\Corvane.INI" for that folder, or empty when there is none. Found before the main
// window exists, unlike GetCorvaneIniName (app/Main.h), which takes uPathStellariumConfig.
std::wstring EarlyCorvaneIniName();
// The early read of the colour switch and the custom background colour; the whole file is read
// later by ReadCorvaneSettingsFromINI (app/SettingsFile.h).
void ReadEarlyColourSettings(const std::wstring& pIniFileName);
}  // namespace Datamodule
