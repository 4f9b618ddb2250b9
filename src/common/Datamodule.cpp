/*
 * Defines the program-wide variables and the data module. Creating the module looks for
 * Corvane.INI in the Stellarium user folder before the main window exists and reads only the
 * colour choice from it. Every lookup swallows exceptions and falls back to empty, so none of
 * these steps makes start-up fail.
 */
#include "common/Datamodule.h"

#include "common/Utils.h"
#include "toolkit/FileSys.h"
#include "toolkit/IniFile.h"

TProgramWide Globals;

TdmDatamodule* dmDatamodule = nullptr;

namespace Datamodule {

// An exception from the folder lookup or the existence check gives an empty name, the same result
// as a missing folder.
std::wstring FindStellariumUserFolder() {
    try {
        const std::wstring appData = GetStandardFolder(TStandardFolder::sfApplicationData);
        // Without the roaming folder the name would point at "\Stellarium" on the current drive.
        if (appData.empty()) return L"";
        const std::wstring folder = tk::fs::JoinPath(appData, L"Stellarium");
        return tk::fs::DirectoryExists(folder) ? folder : std::wstring();
    } catch (...) {
        return L"";
    }
}

std::wstring EarlyCorvaneIniName() {
    const std::wstring folder = FindStellariumUserFolder();
    if (folder.empty()) return L"";
    return tk::fs::JoinPath(folder, sCORVANE_CONFIG_FILENAME);
}

// Custom colours default to on, so the custom background (default 0) becomes the current one; with
// them off, the current background is 1. A throw leaves whatever was read before it.
void ReadEarlyColourSettings(const std::wstring& pIniFileName) {
    try {
        TIniFile ini(pIniFileName);
        const bool useCustomColours = ini.ReadBool(COLOUR_SETTINGS, L"UseCustomColours_Checked", true);
        Globals.uCustomBackgroundColour = ini.ReadInteger(COLOUR_SETTINGS, L"CustomBackgroundColour", 0);
        Globals.uCurrentBackgroundColour = useCustomColours ? Globals.uCustomBackgroundColour : 1;
    } catch (...) {
    }
}

}  // namespace Datamodule

TdmDatamodule::TdmDatamodule() {
    DataModuleCreate();
}

// Without a found file the current background is 0. The 500 by 500 bounds at the origin are set in
// every case.
void TdmDatamodule::DataModuleCreate() {
    const std::wstring iniName = Datamodule::EarlyCorvaneIniName();
    if (!iniName.empty() && tk::fs::FileExists(iniName))
        Datamodule::ReadEarlyColourSettings(iniName);
    else
        Globals.uCurrentBackgroundColour = 0;
    Globals.uFormHeight = 500;
    Globals.uFormWidth = 500;
    Globals.uFormLeft = 0;
    Globals.uFormTop = 0;
}
