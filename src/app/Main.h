#pragma once
// The main window: every control through which the user drives the bridge, the owner-drawn
// main menu, the five status lines, the two poll timers and the three listening sockets. Its
// controls are the live settings between start-up and shut-down.
//
// The window is put together here: its controls are its own (a base), and it holds its three
// parts as members, each in the folder of its subject and owning its own state (the headers they
// share are in common/):
//   common/MainControls.h                the controls, menu, timers, sockets and command rows
//   common/MainShell.h                   what the parts ask of the window as a whole
//   bridge/BridgePanel.h                 Bridge: the mount object, poll timers, ports, events
//   stellarium_process/ProcessPanel.h    Process: starting and focusing Stellarium, its window
//   stellarium_config/ConfigPanel.h      Config: Stellarium's files, telescopes.json, alternate
//                                        keys, diagnostic, update
// The window's own methods (creation, menu tree, colours, reduced window, conditions text,
// options, shut-down, Initialize) are in app/.
#include <exception>
#include <memory>
#include <string>

#include "bridge/BridgePanel.h"
#include "common/MainControls.h"
#include "common/MainShell.h"
#include "stellarium_config/ConfigPanel.h"
#include "stellarium_process/ProcessPanel.h"
#include "toolkit/Form.h"

// The window's own title, and the title-bar buttons it shows: only the system menu while the
// reduced-window feature is on, the minimise box too while it is off.
inline const std::wstring kMainTitle = L"Corvane";
constexpr tk::TBorderIcons kSystemMenuOnly{true, false, false};
constexpr tk::TBorderIcons kSystemMenuAndMinimize{true, true, false};

// The colour of the solid brush behind the menu bar.
struct TMenuBrush {
    TColor Color = clWhite;
};

class TformMain : public tk::Form, public TMainControls, public TMainShell {
public:
    TformMain();
    ~TformMain() override;

    // The window's parts, in this order: the bridge holds the process part (it gives Stellarium
    // the focus after a cancel).
    TProcessPanel Process;
    TBridgePanel Bridge;
    TConfigPanel Config;

    // The solid brush behind the menu bar: created on first use, then only its colour changes;
    // freed when the window is destroyed.
    std::unique_ptr<TMenuBrush> Brush;
    // Raised while the start-up diagnostic runs within the first show.
    bool InitialDiagnosticHasBeenRun = false;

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
    void PositionMinimizedForm() override;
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
    void ForceExit() override;
    void menuManualClick();
    // The settings file's writer and the legacy file's remover (app/SettingsFile.cpp).
    void WriteCorvaneSettingsToINI() override;
    void WriteCorvaneOptionsToINI() override;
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
    void Initialize() override;
    void ShowAllMenuItems();
    void HideSomeMenuItems();

    // ---- help ----
    void mnuAboutClick();

    // ---- the window's answers to its parts (app/Main.cpp) ----
    void ShowUpdateBanner() override;
    void ListenOnUsedPorts() override;
    void InvalidateWindow() override;
    bool ShowCompleted() override;
    TColor WindowColor() override;
    void SetWindowWidth(int width) override;
};

extern TformMain* formMain;

// The text at the head of the general status line naming this build, from the product version.
std::wstring BuildTag(const std::wstring& productVersion);
// Seconds of the poll dialog as a timer interval, to the nearest millisecond.
int PollIntervalMilliseconds(long double seconds);

// ---- settings file names (app/SettingsFile.cpp) ----
// The program's own files in Stellarium's user-data folder (uPathStellariumConfig); each is
// empty when that folder is.
std::wstring GetCorvaneIniName();
std::wstring GetCorvaneIniOptionsName();
std::wstring GetCorvaneIniAltKeysName();
