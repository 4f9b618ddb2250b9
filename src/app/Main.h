#pragma once
// The main window: every control through which the user drives the bridge, the owner-drawn
// main menu, the five status lines, the two poll timers and the three listening sockets. Its
// controls are the live settings between start-up and shut-down.
//
// The window's methods are spread over several files by subject:
//   app/Main.cpp                        creation, menu tree, colours, reduced window, Initialize
//   bridge/MainBridge.cpp               mount connection, poll timers, ports, port and key settings
//   stellarium_process/MainProcess.cpp  starting and focusing Stellarium
//   stellarium_config/MainTelescopes.cpp telescopes.json, the host and label edits
//   stellarium_config/MainConfigIni.cpp Stellarium's config.ini and its window geometry
//   stellarium_config/MainAltKeys.cpp   alternate-key management and the key groups' layout

//   stellarium_config/MainUpdate.cpp    "Update Stellarium Configuration..."
#include <memory>
#include <string>
#include <vector>

#include "toolkit/Controls.h"
#include "toolkit/Form.h"
#include "toolkit/Menu.h"
#include "toolkit/ServerSocket.h"

struct TPacketToStellarium;
namespace stellarium_config {
class StellariumIni;
}

// Outer size of the main window when created.
constexpr int FORM_HEIGHT_RUN = 670;
constexpr int FORM_WIDTH_RUN = 550;
constexpr int MIN_HEIGHT = 660;
constexpr int MIN_WIDTH = 520;
constexpr int MINIMIZED_HEIGHT = 40;
constexpr int WIDTH_ADJUSTMENT = 65;

class TformMain : public tk::Form {
public:
    TformMain();
    ~TformMain() override;

    // ---- top strip and the two views ----
    tk::ToolBar JvToolBar1{L"JvToolBar1", this};
    tk::Panel Panel1{L"Panel1", this};
    tk::Panel Panel2{L"Panel2", this};

    // ---- working view ----
    tk::GroupBox grpAscom{L"grpAscom", &Panel1};
    tk::Button btnSelectMount{L"btnSelectMount", &grpAscom};
    tk::Edit edtMountID{L"edtMountID", &grpAscom};
    tk::CheckBox cbConnect{L"cbConnect", &grpAscom};
    tk::GroupBox GroupBox1{L"GroupBox1", &grpAscom};
    tk::RadioButton rbJ2000{L"rbJ2000", &grpAscom};
    tk::RadioButton rbJNOW{L"rbJNOW", &grpAscom};

    tk::GroupBox grpStartStellarium{L"grpStartStellarium", &Panel1};
    tk::Button btnStartStellarium{L"btnStartStellarium", &grpStartStellarium};
    tk::Label labHost{L"labHost", &grpStartStellarium};
    tk::Edit edtHost{L"edtHost", &grpStartStellarium};

    tk::GroupBox grpStellariumConfig{L"grpStellariumConfig", &Panel1};
    tk::Label labTelecopeLabel{L"labTelecopeLabel", &grpStellariumConfig};
    tk::Edit edtTelescopeLabel{L"edtTelescopeLabel", &grpStellariumConfig};
    tk::Button btnSetupStellarium{L"btnSetupStellarium", &grpStellariumConfig};
    tk::HtmlView labUpdateStellariumNeeded{L"labUpdateStellariumNeeded", &grpStellariumConfig};

    tk::GroupBox grpPortNumbers{L"grpPortNumbers", &grpStellariumConfig};
    tk::Label labSlewPortNumber{L"labSlewPortNumber", &grpPortNumbers};
    tk::Label labSyncPortNumber{L"labSyncPortNumber", &grpPortNumbers};
    tk::Label labCancelPortNumber{L"labCancelPortNumber", &grpPortNumbers};
    tk::SpinEdit editPortSlew{L"editPortSlew", &grpPortNumbers};
    tk::SpinEdit editPortSync{L"editPortSync", &grpPortNumbers};
    tk::SpinEdit editPortCancel{L"editPortCancel", &grpPortNumbers};

    tk::GroupBox grpPrimaryKeys{L"grpPrimaryKeys", &grpStellariumConfig};
    tk::ComboBox cmbSlewPrimaryKey{L"cmbSlewPrimaryKey", &grpPrimaryKeys};
    tk::ComboBox cmbSyncPrimaryKey{L"cmbSyncPrimaryKey", &grpPrimaryKeys};
    tk::ComboBox cmbCancelPrimaryKey{L"cmbCancelPrimaryKey", &grpPrimaryKeys};
    tk::CheckBox cbUseSlewPrimaryKey{L"cbUseSlewPrimaryKey", &grpPrimaryKeys};
    tk::CheckBox cbUseSyncPrimaryKey{L"cbUseSyncPrimaryKey", &grpPrimaryKeys};
    tk::CheckBox cbUseCancelPrimaryKey{L"cbUseCancelPrimaryKey", &grpPrimaryKeys};

    tk::GroupBox grpAltKeys{L"grpAltKeys", &grpStellariumConfig};
    tk::ComboBox cmbSlewAltKey{L"cmbSlewAltKey", &grpAltKeys};
    tk::ComboBox cmbSyncAltKey{L"cmbSyncAltKey", &grpAltKeys};
    tk::ComboBox cmbCancelAltKey{L"cmbCancelAltKey", &grpAltKeys};
    tk::CheckBox cbUseSlewAltKey{L"cbUseSlewAltKey", &grpAltKeys};
    tk::CheckBox cbUseSyncAltKey{L"cbUseSyncAltKey", &grpAltKeys};
    tk::CheckBox cbUseCancelAltKey{L"cbUseCancelAltKey", &grpAltKeys};

    // ---- conditions view ----
    tk::HtmlView HtmlCredit2{L"HtmlCredit2", &Panel2};
    tk::ScrollBar ScrollBar1{L"ScrollBar1", &Panel2};
    tk::Button btnAckOpeningMsg{L"btnAckOpeningMsg", &Panel2};
    tk::CheckBox cbDontShowThisMessageAgain{L"cbDontShowThisMessageAgain", &Panel2};

    // ---- status lines, top to bottom ----
    tk::StatusLine esbarServerSlew{L"esbarServerSlew", this};
    tk::StatusLine esbarServerSync{L"esbarServerSync", this};
    tk::StatusLine esbarServerCancel{L"esbarServerCancel", this};
    tk::StatusLine esbarScope{L"esbarScope", this};
    tk::StatusLine esbarGeneralInfo{L"esbarGeneralInfo", this};

    // ---- non-visual ----
    tk::Timer Timer1{L"Timer1"};
    tk::Timer Timer2{L"Timer2"};
    tk::ServerSocket ServerSocketSlew{L"ServerSocketSlew"};
    tk::ServerSocket ServerSocketSync{L"ServerSocketSync"};
    tk::ServerSocket ServerSocketCancel{L"ServerSocketCancel"};

    // ---- menu ----
    tk::MainMenu MainMenu1{L"MainMenu1"};
    tk::MenuItem mnuExit{L"mnuExit", L"E&xit", &MainMenu1};
    tk::MenuItem mnuOptions{L"mnuOptions", L"Options", &MainMenu1};
    tk::MenuItem SetPollRate1{L"SetPollRate1", L"Set Poll Rate...", &mnuOptions};
    tk::MenuItem mnuSetMsgDialogTimeout{L"mnuSetMsgDialogTimeout", L"Set Message Dialog Timeout", &mnuOptions};
    tk::MenuItem menuStellariumCommandLine{L"menuStellariumCommandLine", L"Modify Stellarium Command Line...",
                                           &mnuOptions};
    tk::MenuItem mnuDisplayIniFileName{L"mnuDisplayIniFileName", L"Display Ini Path && File Names", &mnuOptions};
    tk::MenuItem mnuDeleteINIfiles{L"mnuDeleteINIfiles", L"Delete INI files", &mnuOptions};
    tk::MenuItem N1{L"N1", L"-", &mnuOptions};
    tk::MenuItem mnuUseDefaultColours{L"mnuUseDefaultColours", L"Use Default Colours", &mnuOptions};
    tk::MenuItem mnuUseCustomColours{L"mnuUseCustomColours", L"Use Custom Colours", &mnuOptions};
    tk::MenuItem N2{L"N2", L"-", &mnuOptions};
    tk::MenuItem mnuSetCustomColoursToBlackAndRed{L"mnuSetCustomColoursToBlackAndRed",
                                                  L"Set Custom Colours to Black && Red", &mnuOptions};
    tk::MenuItem mnuSetCustomFontColor{L"mnuSetCustomFontColor", L"Set Custom Font Colour", &mnuOptions};
    tk::MenuItem mnuSetCustomBackgroundColour{L"mnuSetCustomBackgroundColour", L"Set Custom Background Colour",
                                              &mnuOptions};
    tk::MenuItem N3{L"N3", L"-", &mnuOptions};
    tk::MenuItem mnuSetupStellariumWindowSizeLocation{L"mnuSetupStellariumWindowSizeLocation",
                                                      L"Setup Stellarium Window Size && Location", &mnuOptions};
    tk::MenuItem mnuAutoStartStellarium{L"mnuAutoStartStellarium", L"Auto Start Stellarium", &mnuOptions};
    tk::MenuItem mnuAutoCloseStellarium{L"mnuAutoCloseStellarium", L"Auto Close Stellarium", &mnuOptions};
    tk::MenuItem mnuAutoConnecttoMount{L"mnuAutoConnecttoMount", L"Auto Connect to Mount", &mnuOptions};
    tk::MenuItem mnuMinimizeCorvaneWindowOptions{L"mnuMinimizeCorvaneWindowOptions",
                                                 L"Minimize Corvane Window Options", &mnuOptions};
    tk::MenuItem mnuAutoMinimizeCvaneWindowOnConnect{L"mnuAutoMinimizeCvaneWindowOnConnect",
                                                     L"Auto Minimize Cvane Window on Connect",
                                                     &mnuMinimizeCorvaneWindowOptions};
    tk::MenuItem mnuEnableMinimizeCvaneWindowOptions{L"mnuEnableMinimizeCvaneWindowOptions",
                                                     L"Enable Minimize Cvane Window Options",
                                                     &mnuMinimizeCorvaneWindowOptions};
    tk::MenuItem mnuUpperLeft{L"mnuUpperLeft", L"Upper Left", &mnuMinimizeCorvaneWindowOptions};
    tk::MenuItem mnuLowerLeft{L"mnuLowerLeft", L"Lower Left", &mnuMinimizeCorvaneWindowOptions};
    tk::MenuItem mnuUpperRight{L"mnuUpperRight", L"Upper Right", &mnuMinimizeCorvaneWindowOptions};
    tk::MenuItem mnuLowerRight{L"mnuLowerRight", L"Lower Right", &mnuMinimizeCorvaneWindowOptions};
    tk::MenuItem mnuAsSetByUser{L"mnuAsSetByUser", L"As Set by User", &mnuMinimizeCorvaneWindowOptions};
    tk::MenuItem mnuMinimizeMountDriverWindowOptions{L"mnuMinimizeMountDriverWindowOptions",
                                                     L"Minimize Mount Driver Window Options", &mnuOptions};
    tk::MenuItem mnuMinimizeMountDriverWindowonConnect{L"mnuMinimizeMountDriverWindowonConnect",
                                                       L"Minimize Mount Driver Window on Connect",
                                                       &mnuMinimizeMountDriverWindowOptions};
    tk::MenuItem mnuSetupMinimizeMountDriverWindow{L"mnuSetupMinimizeMountDriverWindow",
                                                   L"Setup Minimize Mount Driver Window",
                                                   &mnuMinimizeMountDriverWindowOptions};
    tk::MenuItem mnuHideUpdateMessage{L"mnuHideUpdateMessage", L"Hide Update Message", &mnuOptions};
    tk::MenuItem mnuDisableInitialDiagnostics{L"mnuDisableInitialDiagnostics", L"Disable Initial Diagnostics",
                                              &mnuOptions};
    tk::MenuItem mnuDisableSlewBeeps{L"mnuDisableSlewBeeps", L"Disable Slew Beeps", &mnuOptions};
    tk::MenuItem mnuDisableCurrentlySlewingMessage{L"mnuDisableCurrentlySlewingMessage",
                                                   L"Disable Currently Slewing  Message", &mnuOptions};
    tk::MenuItem mnuBrightBoldText{L"mnuBrightBoldText", L"Use Bright Bold Text", &mnuOptions};
    tk::MenuItem mnuAltKeys{L"mnuAltKeys", L"Alt Keys", &MainMenu1};
    tk::MenuItem mnuAboutAlternateKeys{L"mnuAboutAlternateKeys", L"About Alternate Keys", &mnuAltKeys};
    tk::MenuItem N4{L"N4", L"-", &mnuAltKeys};
    tk::MenuItem mnuAltKeysManagedByStellarium{L"mnuAltKeysManagedByStellarium", L"Managed by Stellarium",
                                               &mnuAltKeys};
    tk::MenuItem mnuAltKeysManagedByCorvane{L"mnuAltKeysManagedByCorvane", L"Managed by Corvane", &mnuAltKeys};
    tk::MenuItem N5{L"N5", L"-", &mnuAltKeys};
    tk::MenuItem mnuUseDefaultSolarHourKeys{L"mnuUseDefaultSolarHourKeys", L"Use default solar hour keys ",
                                            &mnuAltKeys};
    tk::MenuItem mnuUseSolarHourKeysTo258{L"mnuUseSolarHourKeysTo258", L"Use solar hour keys 2,5,8", &mnuAltKeys};
    tk::MenuItem N6{L"N6", L"-", &mnuAltKeys};
    tk::MenuItem mnuRemoveAllDefaultFunctionKeyShortcuts{L"mnuRemoveAllDefaultFunctionKeyShortcuts",
                                                         L"Remove All default function key shortcuts", &mnuAltKeys};
    tk::MenuItem mnuRestoreAllDefaultFunctionKeyShortcuts{L"mnuRestoreAllDefaultFunctionKeyShortcuts",
                                                          L"Restore All default function key shortcuts",
                                                          &mnuAltKeys};
    tk::MenuItem mnuDiagnostic{L"mnuDiagnostic", L"Diagnostic", &MainMenu1};
    tk::MenuItem mnuHelp{L"mnuHelp", L"&Help", &MainMenu1};
    tk::MenuItem menuManual{L"menuManual", L"Manual...", &mnuHelp};
    tk::MenuItem mnuAbout{L"mnuAbout", L"&About", &mnuHelp};
    tk::MenuItem mnuForceShutdown{L"mnuForceShutdown", L"Force Shutdown", &MainMenu1};
    tk::MenuItem mnuBlank{L"mnuBlank", L" ", &MainMenu1};

    // The one Stellarium-client flag for all three ports.
    bool FIsClientConnected = false;

    // ---- creation, destruction, message loop (app/Main.cpp) ----
    void FormCreate();
    void FormDestroy();
    void FormShow();
    void ResetOptionsForNewVersion();
    void JvToolBar1MouseEnter();
    void mnuBlankClick();
    void JclExceptionHandler(tk::Control* Sender, const std::exception& E);

    // ---- colours and text weight ----
    void SetColors(TColor pPanelFontColor, TColor pBackgroundColor, TColor pFontColor);
    void BrightBoldText();
    void DimUnBoldText();
    void SetMenuBackgroundColor();
    void FormPaint();
    void mnuUseDefaultColoursClick();
    void mnuUseCustomColoursClick();
    void mnuSetCustomColoursToBlackAndRedClick();
    void mnuSetCustomFontColorClick();
    void mnuSetCustomBackgroundColourClick();
    void mnuBrightBoldTextClick();

    // ---- reduced window ----
    void PositionMinimizedForm();
    void WMNCLBUTTONDOWN(int hitTest);
    void WMGetMinMaxInfo(int& minW, int& minH, int& maxW, int& maxH);
    void WMExitSizeMove();
    void mnuEnableMinimizeCvaneWindowOptionsClick();
    void mnuAutoMinimizeCvaneWindowOnConnectClick();
    void mnuUpperLeftClick();
    void mnuLowerLeftClick();
    void mnuUpperRightClick();
    void mnuLowerRightClick();
    void mnuAsSetByUserClick();

    // ---- conditions text (app/ConditionsText.cpp) ----
    void BindConditionsEvents();
    void DisplayIntroMsg();
    // The conditions view laid out in place of the working controls, at the end of the first show.
    void ShowConditionsView();
    void ScrollBar1Change();
    void btnAckOpeningMsgClick();

    // ---- shut-down and help (app/Shutdown.cpp) ----
    void BindShutdownEvents();
    void mnuExitClick();
    void FormClose(tk::TCloseAction& Action);
    void ClosedownCleanup();
    void mnuForceShutdownClick();
    void ForceExit();
    void menuManualClick();
    // The settings file's writer and the legacy file's remover (app/uInitProcedures.cpp).
    void WriteCorvaneSettingsToINI();
    void WriteCorvaneOptionsToINI();
    // The settings file was there when this window's settings were read but could not be read:
    // writing the window's values over it would replace the user's settings with defaults.
    bool FSettingsFileUnreadable = false;

    // ---- option commands (app/OptionCommands.cpp) ----
    void BindOptionEvents();
    void SetPollRate1Click();
    void mnuSetMsgDialogTimeoutClick();
    void mnuDisplayIniFileNameClick();
    void mnuHideUpdateMessageClick();
    void mnuDisableSlewBeepsClick();

    // ---- Initialize ----
    void Initialize();
    void ShowAllMenuItems();
    void HideSomeMenuItems();

    // ---- mount connection and poll timers (bridge/MainBridge.cpp) ----
    // Connects the events of the bridge's controls, timers and sockets to their handlers.
    void BindBridgeEvents();
    bool IsTelescopeConnected();
    bool IsTelescopeConnectedWithMsg();
    bool IsStellariumConnected();
    void UpdateScopeStatus();
    void ConnectTelescope();
    void cbConnectClick();
    void btnSelectMountClick();
    void Timer1Timer();
    void Timer2Timer();
    void PreparePacket(const std::string& pData, std::string& psDec, std::string& psRA, double& pfDec,
                       double& pfRA, bool& pResultOK);
    bool EnableTelescopeTracking();

    // ---- listening ports ----
    void ActivateSlewPort();
    void ActivateSyncPort();
    void ActivateCancelPort();
    void DeactivateSlewPort();
    void DeactivateSyncPort();
    void DeactivateCancelPort();
    void ActivateAllPorts();
    void DeactivateAllPorts();
    void ServerSocketSlewAccept(tk::ClientSocket& Socket);
    void ServerSocketSyncAccept(tk::ClientSocket& Socket);
    void ServerSocketCancelAccept(tk::ClientSocket& Socket);
    void ServerSocketSlewClientRead(tk::ClientSocket& Socket);
    void ServerSocketSyncClientRead(tk::ClientSocket& Socket);
    void ServerSocketCancelClientRead(tk::ClientSocket& Socket);
    void ServerSocketSlewClientDisconnect(tk::ClientSocket& Socket);
    void ServerSocketSlewClientError(tk::ClientSocket& Socket, tk::TErrorEvent ErrorEvent, int& ErrorCode);
    void ServerSocketSyncClientError(tk::ClientSocket& Socket, tk::TErrorEvent ErrorEvent, int& ErrorCode);
    void ServerSocketCancelClientError(tk::ClientSocket& Socket, tk::TErrorEvent ErrorEvent, int& ErrorCode);

    // ---- port and key settings ----
    void rbJ2000Click();
    void rbJNOWClick();
    void cbUseSlewPrimaryKeyClick();
    void cbUseSyncPrimaryKeyClick();
    void cbUseCancelPrimaryKeyClick();
    void cbUseSlewAltKeyClick();
    void cbUseSyncAltKeyClick();
    void cbUseCancelAltKeyClick();
    void cmbSlewPrimaryKeyChange();
    void cmbSyncPrimaryKeyChange();
    void cmbCancelPrimaryKeyChange();
    void cmbSlewAltKeyChange();
    void cmbSyncAltKeyChange();
    void cmbCancelAltKeyChange();
    void editPortSlewChange();
    void editPortSyncChange();
    void editPortCancelChange();
    std::wstring CheckPortsAndUncheckUseIfAConflict();
    std::wstring CheckPrimaryKeysAndUncheckUseIfAConflict();
    std::wstring CheckAlternateKeysAndUncheckUseIfAConflict();
    // Shows the update banner exactly when "Hide Update Message" is not checked.
    void ShowUpdateBanner();

    // ---- Stellarium process (stellarium_process/MainProcess.cpp) ----
    // Connects the "Start Stellarium" button and the driver-window menu items to their handlers.
    void BindProcessEvents();
    void RunStellarium();
    void btnStartStellariumClick();

    // ---- driver window ----
    void mnuMinimizeMountDriverWindowonConnectClick();
    void mnuSetupMinimizeMountDriverWindowClick();

    // ---- help ----
    void mnuAboutClick();

    // ---- telescopes.json (stellarium_config/MainTelescopes.cpp) ----
    // Connects the host and label edits to their handlers.
    void BindTelescopesEvents();
    // Loads the existing telescopes.json into js (empty when there is none); false, with a message
    // naming the file, when it exists but cannot be read or is no JSON object: the update must stop.
    [[nodiscard]] bool ParseExistingJSON(const std::wstring& pStellariumConfigPath);
    bool CreateJSONVersionID();
    std::wstring GetJSONVersionID();
    void CreateJSONSlewSettings();
    void CreateJSONSynchSettings();
    void CreateJSONCancelSettings();
    // false, with a message, when the label, the host or a used key cannot be written for Stellarium.
    bool CheckTelescopeSettingsBeforeUpdate();
    // false when refused by the check above; nothing is written then. A failed write raises.
    [[nodiscard]] bool WriteStellariumSettingsToJSON(const std::wstring& pStellariumConfigPath);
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

    // ---- command-line dialog (stellarium_process/MainCmdLine.cpp), "Delete INI files"
    //      (stellarium_config/MainDeleteIniFiles.cpp) ----
    void BindCmdLineAndIniDeletionEvents();
    void menuStellariumCommandLineClick();
    void mnuDeleteINIfilesClick();

    // ---- alternate keys (stellarium_config/MainAltKeys.cpp) ----
    // Connects the "Alt Keys" menu items to their handlers.
    void BindAltKeysEvents();
    // Each alternate-key list loses its text and items and gets the descriptions of gAltKeyOptions.
    void FillAltKeyLists();
    void mnuAboutAlternateKeysClick();
    void mnuAltKeysManagedByStellariumClick();
    void mnuAltKeysManagedByCorvaneClick();
    void AdjustPositionsForStellariumManagedAltKeys();
    void AdjustPositionsForCorvaneManagedAltKeys();
    // Sizes the three main group boxes and the window to the visible key groups; hides the banner.
    void AdjustMainGrpBoxWidths();

    // ---- "Update Stellarium Configuration..." (stellarium_config/MainUpdate.cpp) ----
    void BindUpdateEvents();
    void btnSetupStellariumClick();
};

extern TformMain* formMain;
// Raised while the start-up diagnostic runs within the first show.
extern bool gInitialDiagnosticHasBeenRun;

// Stellarium's process and window (unit Main).
bool IsStellariumRunning();
void GiveStellariumFocus();
// Puts one position report on one client connection.
void SendPacket(tk::ClientSocket& Socket, const TPacketToStellarium& Data);
// Seconds of the poll dialog as a timer interval, to the nearest millisecond.
int PollIntervalMilliseconds(long double seconds);
// The contrast font tag for a text colour.
std::wstring SetHTMLFontColourStr(TColor pColor);

// ---- settings file names (app/uInitProcedures.cpp) ----
// The program's own files in Stellarium's user-data folder (uPathStellariumConfig); each is
// empty when that folder is.
std::wstring GetCorvaneIniName();
std::wstring GetCorvaneIniOptionsName();
std::wstring GetCorvaneIniAltKeysName();

// "A" to "Z" become "a" to "z"; every other character stays.
wchar_t LowCase(wchar_t ch);
