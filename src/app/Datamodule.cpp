#include "app/Datamodule.h"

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
