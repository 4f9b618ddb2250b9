#pragma once
// The Stellarium configuration's part of the main window: telescopes.json and the host and label
// edits (MainTelescopes.cpp), the configuration diagnostic (MainDiagnostic.cpp), Stellarium's
// config.ini with its shortcut keys and window geometry (MainConfigIni.cpp), the alternate keys
// and the key groups' layout (MainAltKeys.cpp), "Delete INI files" (MainDeleteIniFiles.cpp), the
// conflicts between the commands' ports and keys (MainKeyConflicts.cpp) and "Update Stellarium
// Configuration..." (MainUpdate.cpp). It owns the alternate-key list, which the window asks it to
// create, load and free; the telescopes.json document is the update's own, from its start to its
// write.
#include <nlohmann/json_fwd.hpp>

#include <memory>
#include <string>

#include "common/MainControls.h"
#include "common/MainShell.h"
#include "common/StringList.h"

namespace stellarium_config {
class StellariumIni;
}

class TConfigPanel {
public:
    TConfigPanel(TMainControls& controls, TMainShell& shell);
    ~TConfigPanel();
    TConfigPanel(const TConfigPanel&) = delete;
    TConfigPanel& operator=(const TConfigPanel&) = delete;

    // ---- telescopes.json (stellarium_config/MainTelescopes.cpp) ----
    // Connects the host and label edits to their handlers.
    void BindTelescopesEvents();
    // The steps below build js, the JSON object from which the update writes telescopes.json.
    // Loads the existing telescopes.json into js (empty when there is none); false, with a message
    // naming the file, when it exists but cannot be read or is no JSON object: the update must stop.
    [[nodiscard]] bool ParseExistingJSON(const std::wstring& pStellariumConfigPath, nlohmann::json& js);
    // false, with a message and js unchanged, when device_models.json gives no plug-in version.
    bool CreateJSONVersionID(nlohmann::json& js);
    std::wstring GetJSONVersionID();
    void CreateJSONSlewSettings(nlohmann::json& js);
    void CreateJSONSynchSettings(nlohmann::json& js);
    void CreateJSONCancelSettings(nlohmann::json& js);
    // false, with a message, when the label, the host or a used key cannot be written for Stellarium.
    bool CheckTelescopeSettingsBeforeUpdate();
    // false when refused by the check above; nothing is written then. A failed write raises.
    [[nodiscard]] bool WriteStellariumSettingsToJSON(const std::wstring& pStellariumConfigPath,
                                                     const nlohmann::json& js);
    std::wstring CheckJSONSlewSettings(const std::wstring& pStellariumConfigPath);
    std::wstring CheckJSONSyncSettings(const std::wstring& pStellariumConfigPath);
    std::wstring CheckJSONCancelSettings(const std::wstring& pStellariumConfigPath);
    void edtHostKeyPress(wchar_t& Key);
    void edtTelescopeLabelChange();

    // ---- configuration diagnostic (stellarium_config/MainDiagnostic.cpp) ----
    std::wstring CheckStellariumINI(const std::wstring& sConfigFile);
    std::wstring PerformDiagnosticReport();
    void mnuDiagnosticClick();
    // The start-up run: findings show the banner and, instead of the report, advice that leads to
    // the "Diagnostic" menu.
    void RunInitialDiagnostic();

    // ---- Stellarium's config.ini: plug-in switch, version, writer, shortcut keys, window
    //      geometry (stellarium_config/MainConfigIni.cpp) ----
    // Connects the shortcut menu items and the window-geometry item to their handlers.
    void BindConfigIniEvents();
    void CheckTelescopesControlIsTrue(const std::wstring& pStellariumPathConfigFilename);
    std::wstring GetStellariumVersionFromINI(const std::wstring& sConfigFile);
    // false when nothing was written: the file is missing, an input cannot be stored, or the
    // write failed; the user has been told which.
    bool WriteStellariumConfigSettingsToIniNew(const std::wstring& sConfigFile);
    bool WriteAltKeysToStellariumConfig(stellarium_config::StellariumIni& pIniConfig);
    // Each true when the file now holds the keys; otherwise the failure has been shown.
    bool SetTheDefaultSolarHourKeys(const std::wstring& sConfigFile);
    bool SetTheSolarHourKeysTo258(const std::wstring& sConfigFile);
    bool RemoveAllDefaultFunctionKeysShortcuts(const std::wstring& sConfigFile);
    bool RestoreAllDefaultFunctionKeysShortcuts(const std::wstring& sConfigFile);
    void mnuUseDefaultSolarHourKeysClick();
    void mnuUseSolarHourKeysTo258Click();
    void mnuRemoveAllDefaultFunctionKeyShortcutsClick();
    void mnuRestoreAllDefaultFunctionKeyShortcutsClick();
    void mnuSetupStellariumWindowSizeLocationClick();

    // ---- "Delete INI files" (stellarium_config/MainDeleteIniFiles.cpp) ----
    void BindIniDeletionEvents();
    void mnuDeleteINIfilesClick();

    // ---- alternate keys (stellarium_config/MainAltKeys.cpp) ----
    // Connects the "Alt Keys" menu items to their handlers.
    void BindAltKeysEvents();
    // The list of "description=keycode" pairs: created empty with the window; loaded from the
    // alternate-key file at its first show, which fills the three alternate-key lists too (an
    // unreadable file is reported and the default keys are offered); freed when the window goes.
    void CreateAltKeyList();
    void LoadAltKeyList(const std::wstring& fileName);
    void FreeAltKeyList();
    // Each alternate-key list loses its text and items and gets the descriptions of AltKeyOptions.
    void FillAltKeyLists();
    void mnuAboutAlternateKeysClick();
    void mnuAltKeysManagedByStellariumClick();
    void mnuAltKeysManagedByCorvaneClick();
    void AdjustPositionsForStellariumManagedAltKeys();
    void AdjustPositionsForCorvaneManagedAltKeys();
    // Sizes the three main group boxes and the window to the visible key groups; hides the banner.
    void AdjustMainGrpBoxWidths();

    // ---- conflicts between the commands' ports and keys (stellarium_config/MainKeyConflicts.cpp) ----
    // Each: the message listing the used values when two used commands share one, whose "Use"
    // boxes are then unchecked; empty when there is no conflict.
    std::wstring CheckPortsAndUncheckUseIfAConflict();
    std::wstring CheckPrimaryKeysAndUncheckUseIfAConflict();
    std::wstring CheckAlternateKeysAndUncheckUseIfAConflict();

    // ---- "Update Stellarium Configuration..." (stellarium_config/MainUpdate.cpp) ----
    void BindUpdateEvents();
    void btnSetupStellariumClick();

    // ---- test seam ----
    // The part's private state, for tests that arrange or inspect it; the program never uses it.
    struct TTestSeam {
        std::unique_ptr<TStringList>& AltKeyOptions;
    };
    TTestSeam TestSeam() { return {AltKeyOptions}; }

private:
    TMainControls& W;
    TMainShell& Shell;
    // The "description=keycode" pairs of the alternate keys; null before CreateAltKeyList and
    // after FreeAltKeyList.
    std::unique_ptr<TStringList> AltKeyOptions;
};
