/*
 * Gathers every control, menu item, timer and socket of the main window as members of a single
 * TMainControls. Each is constructed with its design name, and visible controls and menu items
 * also get a pointer to their parent. Members are initialised in declaration order, so the private
 * Window reference is bound first and every parent is built before the controls placed on it.
 * Commands comes after all the controls because its rows hold references to them, and Row picks a
 * row by a TCommand's value. The object can be neither copied nor moved, since the rows and parent
 * pointers refer to its own members.
 */
#pragma once
// The main window's controls, menu, timers and sockets, and the row of each command (slew, sync,
// cancel). Every part of the program that owns a piece of the window (the mount bridge, the
// Stellarium configuration, the Stellarium process, the window itself in app/) finds its controls
// here under the names the window was designed with. This header includes only the toolkit and
// the commands' descriptions.
#include <array>

#include "common/Commands.h"
#include "toolkit/Controls.h"
#include "toolkit/Form.h"
#include "toolkit/Menu.h"
#include "toolkit/ServerSocket.h"

// Outer size of the main window when created.
constexpr int FORM_HEIGHT_RUN = 670;
constexpr int FORM_WIDTH_RUN = 550;
// MIN_HEIGHT and MIN_WIDTH lie 10 and 30 below the creation size of 670 by 550.
constexpr int MIN_HEIGHT = 660;
constexpr int MIN_WIDTH = 520;
constexpr int MINIMIZED_HEIGHT = 40;
constexpr int WIDTH_ADJUSTMENT = 65;

// Everything the window holds for one command: its port, its primary and alternate keys with
// their "Use" boxes, the socket that listens on the port and the status line that tells about it.
struct TCommandRow {
    // Equal to the row's index in TMainControls::Commands, which Row relies on.
    TCommand command;
    // All the remaining fields are references, so a row owns nothing and is valid only while the
    // TMainControls whose members it names exists.
    tk::Label& labPortNumber;
    tk::SpinEdit& editPort;
    tk::ComboBox& cmbPrimaryKey;
    tk::CheckBox& cbUsePrimaryKey;
    tk::ComboBox& cmbAltKey;
    tk::CheckBox& cbUseAltKey;
    tk::ServerSocket& ServerSocket;
    tk::StatusLine& esbarServer;
};

// Copying is deleted because the rows and each control's parent pointer refer to this object's own
// members and to its single window.
class TMainControls {
    // The window the controls are on. Its parts reach the window itself only through TMainShell
    // (MainShell.h).
    tk::Form& Window;

public:
    // The window must outlive this object. Window is the first member, so it is bound before any
    // control below takes its address as a parent.
    explicit TMainControls(tk::Form& window) : Window(window) {}
    TMainControls(const TMainControls&) = delete;
    TMainControls& operator=(const TMainControls&) = delete;

    // ---- top strip and the two views ----
    tk::ToolBar JvToolBar1{L"JvToolBar1", &Window};
    // Panel1 parents the working view and Panel2 the conditions view. The toolbar and the status
    // lines sit directly on the window instead.
    tk::Panel Panel1{L"Panel1", &Window};
    tk::Panel Panel2{L"Panel2", &Window};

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

    // The three groups below are nested inside this group, and each holds one control per command
    // in slew, sync, cancel order.
    tk::GroupBox grpStellariumConfig{L"grpStellariumConfig", &Panel1};
    tk::Label labTelecopeLabel{L"labTelecopeLabel", &grpStellariumConfig};
    tk::Edit edtTelescopeLabel{L"edtTelescopeLabel", &grpStellariumConfig};
    tk::Button btnSetupStellarium{L"btnSetupStellarium", &grpStellariumConfig};
    tk::HtmlView labUpdateStellariumNeeded{L"labUpdateStellariumNeeded", &grpStellariumConfig};

    tk::GroupBox grpPortNumbers{L"grpPortNumbers", &grpStellariumConfig};
    tk::Label labSlewPortNumber{L"labSlewPortNumber", &grpPortNumbers};
    tk::Label labSyncPortNumber{L"labSyncPortNumber", &grpPortNumbers};
    tk::Label labCancelPortNumber{L"labCancelPortNumber", &grpPortNumbers};
    // These edits, like the key lists and check boxes below, are also reached through Commands,
    // where each one is bound to its command's row.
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
    tk::StatusLine esbarServerSlew{L"esbarServerSlew", &Window};
    tk::StatusLine esbarServerSync{L"esbarServerSync", &Window};
    tk::StatusLine esbarServerCancel{L"esbarServerCancel", &Window};
    tk::StatusLine esbarScope{L"esbarScope", &Window};
    tk::StatusLine esbarGeneralInfo{L"esbarGeneralInfo", &Window};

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
    // As in Win32 menu captions, "&&" shows a single ampersand, while the "&" in "E&xit" or
    // "&Help" marks the access key.
    tk::MenuItem mnuDisplayIniFileName{L"mnuDisplayIniFileName", L"Display Ini Path && File Names", &mnuOptions};
    tk::MenuItem mnuDeleteINIfiles{L"mnuDeleteINIfiles", L"Delete INI files", &mnuOptions};
    // N1 to N6 all have the caption "-" and sit between groups of entries.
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
    // Its five entries, from Auto Minimize to As Set by User, are declared right after it with it
    // as parent.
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
    // Parent of the two mount-driver entries that follow.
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
    // A top-level item whose caption is a single space.
    tk::MenuItem mnuBlank{L"mnuBlank", L" ", &MainMenu1};

    // The rows of slew, sync and cancel, in that order.
    std::array<TCommandRow, 3> Commands{{
        {TCommand::Slew, labSlewPortNumber, editPortSlew, cmbSlewPrimaryKey, cbUseSlewPrimaryKey, cmbSlewAltKey,
         cbUseSlewAltKey, ServerSocketSlew, esbarServerSlew},
        {TCommand::Sync, labSyncPortNumber, editPortSync, cmbSyncPrimaryKey, cbUseSyncPrimaryKey, cmbSyncAltKey,
         cbUseSyncAltKey, ServerSocketSync, esbarServerSync},
        {TCommand::Cancel, labCancelPortNumber, editPortCancel, cmbCancelPrimaryKey, cbUseCancelPrimaryKey,
         cmbCancelAltKey, cbUseCancelAltKey, ServerSocketCancel, esbarServerCancel},
    }};
    // Indexes by the enum's value, so Commands must stay in Slew, Sync, Cancel order with each
    // row's command matching its index. The command must be one of the three enumerators.
    TCommandRow& Row(TCommand command) { return Commands[static_cast<size_t>(command)]; }
};
