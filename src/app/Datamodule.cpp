/*
 * Defines the program-wide globals declared in the header with their starting values, locates
 * Stellarium's folder in the roaming application-data folder and the Corvane INI inside it, and
 * reads the colour choice from that INI when the data module is created. Constructing
 * TdmDatamodule runs DataModuleCreate. That builds the INI name, reads the INI only when the name
 * is non-empty and the file exists, and otherwise sets the current background colour to 0. It then
 * always sets the remembered window bounds to a 500 by 500 square at the origin.
 */
#include "app/Datamodule.h"

#include "app/Utils.h"
#include "toolkit/FileSys.h"
#include "toolkit/IniFile.h"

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

int uMsgDlgTimeout = 0;
bool uBeepEnabled = false;

TColor uCustomPanelColour = 0;
TColor uCustomBackgroundColour = 0;
TColor uCustomFontColour = 0;
TColor uCurrentBackgroundColour = 0;
TColor uCurrentFontColour = 0;
TColor uCurrentPanelColour = 0;
std::wstring uHTMLfontColour = L"<Font Color=Black>";

bool uCorvaneINIfileHasBeenDeleted = false;
int uFormLeft = 0;
int uFormTop = 0;
int uFormHeight = 0;
int uFormWidth = 0;
bool uFormIsMinimized = false;

std::wstring uStellariumCustom_WinSize;
int uWindowSizeIndex = 0;
int uStellariumCustom_screen = 0;
int uStellariumCustom_x = 0;
int uStellariumCustom_y = 0;
int uStellariumCustom_w = 0;
int uStellariumCustom_h = 0;

TdmDatamodule* dmDatamodule = nullptr;

namespace Datamodule {

// Any exception from the folder lookup or the existence check becomes an empty result, so callers
// test for empty instead of catching.
std::wstring GetStellariumConfigPath() {
    try {
        const std::wstring appData = GetStandardFolder(TStandardFolder::sfApplicationData);
        // Without the roaming folder the name would point at "\Stellarium" on the current drive.
        if (appData.empty()) return L"";
        const std::wstring folder = tk::fs::JoinPath(appData, L"Stellarium");
        // A roaming folder that has no Stellarium subfolder also gives empty; only an existing
        // folder is returned.
        return tk::fs::DirectoryExists(folder) ? folder : std::wstring();
    } catch (...) {
        return L"";
    }
}

std::wstring GetCorvaneIniName() {
    const std::wstring folder = GetStellariumConfigPath();
    // Empty is passed on unchanged, so no file name is ever built on an empty folder.
    if (folder.empty()) return L"";
    return tk::fs::JoinPath(folder, sCORVANE_CONFIG_FILENAME);
}

void ReadCorvaneSettingsFromINI(const std::wstring& pIniFileName) {
    try {
        TIniFile ini(pIniFileName);
        // A missing file or key reads as the defaults: the switch as true and the colour as 0.
        const bool useCustomColours = ini.ReadBool(COLOUR_SETTINGS, L"UseCustomColours_Checked", true);
        uCustomBackgroundColour = ini.ReadInteger(COLOUR_SETTINGS, L"CustomBackgroundColour", 0);
        // With the switch on, the stored custom colour becomes current; with it off, the current
        // background is set to 1 instead.
        uCurrentBackgroundColour = useCustomColours ? uCustomBackgroundColour : 1;
    } catch (...) {
    }
}

}  // namespace Datamodule

TdmDatamodule::TdmDatamodule() {
    DataModuleCreate();
}

void TdmDatamodule::DataModuleCreate() {
    const std::wstring iniName = Datamodule::GetCorvaneIniName();
    if (!iniName.empty() && tk::fs::FileExists(iniName))
        Datamodule::ReadCorvaneSettingsFromINI(iniName);
    else
        uCurrentBackgroundColour = 0;
    // These bounds are fixed starting values, set whether or not the INI was read.
    uFormHeight = 500;
    uFormWidth = 500;
    uFormLeft = 0;
    uFormTop = 0;
}
