#pragma once
// The program's own settings file "Corvane.INI" in Stellarium's user-data folder: ten sections
// that hold the main window's options and the program-wide settings between runs. The file is read
// once at the main window's first show and written whole at a confirmed close and after a
// successful configuration update.
//
// The file's content is built in memory and replaces the old file only when complete, so a
// failed write leaves the previous settings as they were. A value that cannot be used gets its
// key's default while every other key is still read, so that one bad line never costs the user
// the label, mount, host or command line stored after it.
#include <string>

#include "app/Main.h"
#include "common/Datamodule.h"
#include "toolkit/IniFile.h"

// Section names, in file order ("Colour Settings" is COLOUR_SETTINGS of Datamodule).
inline const std::wstring CORVANE_FORM_SETTINGS = L"Corvane Form Settings";
inline const std::wstring STELLARIUM_PORTS_AND_KEYS = L"Stellarium Ports and Keys";
inline const std::wstring MINIMIZE_DRIVER_OPTIONS = L"Minimize Driver Options";
inline const std::wstring MENU_ON_OFF_ITEMS = L"Menu ON-OFF Items";
inline const std::wstring STELLARIUM_SCREEN = L"Stellarium Screen";
inline const std::wstring CORVANE_ON_OFF_SETTINGS = L"Corvane On-Off Settings";
inline const std::wstring POLL_TIMER_SETTING = L"Poll Timer Setting";
inline const std::wstring MSG_DLG_TIMEOUT = L"Message Dialog Timeout";
inline const std::wstring TEXT_SETTINGS = L"Text Settings";
// The "Info" line that opens the sections of check marks; written for the reader of the file.
inline const std::wstring MENU_ITEM_CHECK_STATUS = L"Value 1 means yes or true, Value 0 means no or false";

// The slew poll timer never runs faster than this, whatever the file says: an interval of 0
// would give a timer that never fires, and the position reports would stop after a goto.
constexpr int MIN_SLEW_POLL_INTERVAL = 500;

// Everything the file holds, with each key's default as the initial value.
struct TCorvaneSettings {
    // Corvane Form Settings
    bool autoMinimizeCvaneWindow = false;
    bool enableCvaneMinimizeOptions = false;
    int minimizedPosition = 3;  // 1 upper left, 2 lower left, 3 upper right, 4 lower right, 5 as set by user
    int formLeft = 100;
    int formTop = 100;
    int formHeight = FORM_HEIGHT_RUN;
    int formWidth = FORM_WIDTH_RUN;

    // Stellarium Ports and Keys
    bool useSlewPrimaryKey = true;
    bool useSyncPrimaryKey = true;
    bool useCancelPrimaryKey = true;
    bool useSlewAltKey = false;
    bool useSyncAltKey = false;
    bool useCancelAltKey = false;
    double portSlew = DEFAULT_PORT_SLEW;
    double portSync = DEFAULT_PORT_SYNC;
    double portCancel = DEFAULT_PORT_CANCEL;
    std::wstring slewPrimaryKey{DEFAULT_PRIMARY_KEY_SLEW};
    std::wstring syncPrimaryKey{DEFAULT_PRIMARY_KEY_SYNC};
    std::wstring cancelPrimaryKey{DEFAULT_PRIMARY_KEY_CANCEL};
    int slewAltKeyIndex = 0;
    int syncAltKeyIndex = 0;
    int cancelAltKeyIndex = 0;
    bool altKeysManagedByStellarium = true;
    bool useDefaultKeysForSolarHours = true;

    // Minimize Driver Options
    bool enableAutoMinimizeDriverWindow = false;
    std::wstring wordOne;
    std::wstring wordTwo;

    // Colour Settings
    bool useCustomColours = true;
    TColor customPanelColour = 255;
    TColor customBackgroundColour = 0;
    TColor customFontColour = 255;

    // Menu ON-OFF Items
    bool autoStartStellarium = false;
    bool autoCloseStellarium = false;
    bool autoConnect = false;
    bool brightText = true;
    bool hideUpdateMessage = false;
    bool disableInitialDiagnostics = false;
    bool disableCurrentlySlewingMessage = false;
    bool beepsDisabled = false;

    // Stellarium Screen
    std::wstring screenSizeText = L"Maximized";
    int screenSizeIndex = 0;
    int screenNumber = 0;
    int screenX = 0;
    int screenY = 0;
    int screenW = 800;
    int screenH = 600;

    // Corvane On-Off Settings
    bool dontShowThisMessageAgain = false;
    bool jnow = true;

    // Poll Timer Setting, milliseconds
    int pollInterval = 500;
    // Message Dialog Timeout, seconds
    int msgDlgTimeout = 5;

    // Text Settings
    std::wstring version;
    std::wstring stellariumCommandLine;
    std::wstring hostAddress = L"localhost";
    std::wstring telescopeLabel = L"Scope";
    std::wstring mountID;
    std::wstring stellariumConfigPath;  // written only
};

// The whole file for these settings: the ten sections with their keys in file order, "Info"
// first in the two sections of check marks. false when a text cannot be stored on one line.
bool BuildCorvaneSettingsDocument(const TCorvaneSettings& s, tk::IniDocument& doc);

// The settings a document holds, with the read rules that need no screen: a missing key or a
// value that is not a number of its kind gives the default (a port must be a whole number);
// "Minimized_Position" outside 1..5 reads as 5; the window's size has its minimum; the Stellarium
// window's place and size their bounds; the message time-out at least 3 s. false when a value was
// out of range (a negative poll interval, a message time-out too long to be held in
// milliseconds): that key got its default and every other key was read.
bool ParseCorvaneSettingsDocument(const tk::IniDocument& doc, TCorvaneSettings& s);

// The live settings as the writer stores them. Gives a window lower than its minimum 810 pixels
// first, and a narrower one its minimum width, so that the next start restores a usable window.
TCorvaneSettings GatherCorvaneSettings(TformMain& f);
// Puts settings into the main window's controls and the program-wide variables in the reader's
// order, through the controls' setters so that their handlers run. false when a handler failed;
// the keys after it are applied all the same.
bool ApplyCorvaneSettings(TformMain& f, const TCorvaneSettings& s);

// Writes "Corvane.INI" (uPathFileNameCvaneIni) from the main window and the program-wide
// variables; nothing, silently, when no file is named (start-up found no Stellarium folder). On
// failure the old file stays and "cannot access Corvane Config ini" is shown; so also, without a
// write, when the file could not be read into this window. TformMain::WriteCorvaneSettingsToINI is
// this procedure over the window.
void WriteCorvaneSettingsToINI(TformMain& pFormMain);
// Reads "Corvane.INI" into the main window and the program-wide variables; a missing file gives
// every default. An unreadable file or a bad value shows "cannot access Corvane ini" once.
void ReadCorvaneSettingsFromINI(TformMain& pFormMain);
// Removes the legacy options file (uPathFileNameCvaneIniOptions) when it exists; nothing when no
// file is named; reports nothing. TformMain::WriteCorvaneOptionsToINI is this procedure.
void WriteCorvaneOptionsToINI(tk::MainMenu& pMainMenu);
