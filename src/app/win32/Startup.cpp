/*
 * Runs one instance of the program per default title. A named mutex decides whether this process
 * is first. A first instance installs the Windows layers, builds the data module and main window,
 * runs the message loop, then tears down in reverse order. A later start instead finds the first
 * instance's main window through a window property and brings it forward.
 */
#include "app/win32/Startup.h"

#include "app/Main.h"
#include "app/ProcessStart.h"
#include "bridge/win32/ComAutomation.h"
#include "common/Datamodule.h"
#include "common/MainHooks.h"
#include "dialogs/win32/AwDialogs.h"
#include "dialogs/win32/DialogsWin.h"
#include "stellarium_process/win32/ProcessApiWin.h"
#include "toolkit/win32/ColorDialog.h"
#include "toolkit/win32/WinBinding.h"
#include "toolkit/win32/WinSockEngine.h"

namespace {

// The window property that marks a running instance's main window.
const wchar_t kMainWindowProp[] = L"Corvane.MainWindow";

// The running program's own file path, from which the default title and so the mutex name are
// derived.
std::wstring ProgramPath() {
    wchar_t path[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    return path;
}

// EnumWindows callback: windows of this process are skipped, so a start never finds itself. The
// first marked window of another process is stored through lp, and FALSE stops the enumeration.
BOOL CALLBACK FindMarkedWindow(HWND h, LPARAM lp) {
    DWORD pid = 0;
    GetWindowThreadProcessId(h, &pid);
    if (pid == GetCurrentProcessId() || !GetPropW(h, kMainWindowProp)) return TRUE;
    *reinterpret_cast<HWND*>(lp) = h;
    return FALSE;
}

void InstallMainWindowHooks() {
    TMainWindowHooks& hooks = MainWindowHooks();
    // Each open dialog below is built fresh per call, unlike this colour dialog.
    hooks.executeColorDialog = [](TColor& chosen) {
        // One dialog for the whole run: it opens with the last colour confirmed in either picker.
        static tk::win::TColorDialog ColorDialog1;
        if (!AwDialogs::ExecuteCentered(ColorDialog1, nullptr, false)) return false;
        chosen = ColorDialog1.Color;
        return true;
    };
    hooks.executeOpenDialog = [](const std::wstring& filter, const std::wstring& defaultExt,
                                 const std::wstring& initialDir, std::wstring& fileName) {
        tk::win::TOpenDialog dlgOpen;
        dlgOpen.Filter = filter;
        dlgOpen.DefaultExt = defaultExt;
        dlgOpen.InitialDir = initialDir;
        if (!AwDialogs::ExecuteCentered(dlgOpen, nullptr, false)) return false;
        fileName = dlgOpen.FileName;
        return true;
    };
    hooks.setForegroundWindow = [](tk::Form& form) {
        if (HWND h = tk::win::WindowHandle(form)) SetForegroundWindow(h);
    };
}

int RunFirstInstance() {
    InstallWindowsLayers();
    CreateMainWindow();
    tk::win::RunMessageLoop();
    DestroyMainWindow();
    UninstallWindowsLayers();
    return 0;
}

}  // namespace

void InstallWindowsLayers() {
    InstallComAutomation();
    tk::Application::Instance().SetTitle(L"Corvane");
    tk::win::InitBinding();
    InstallDialogsWindowLayer();
    tk::InstallWinSockEngine();
    InstallWinProcessApi(&tk::win::ApplicationHandle);
    InstallMainWindowHooks();
}

TformMain* CreateMainWindow() {
    dmDatamodule = new TdmDatamodule();
    formMain = new TformMain();
    tk::Application::Instance().SetMainForm(formMain);
    tk::win::CreateFormWindows(*formMain);
    // A null handle leaves the window unmarked, since MarkMainWindow ignores it.
    MarkMainWindow(tk::win::WindowHandle(*formMain));
    formMain->Show();
    return formMain;
}

void DestroyMainWindow() {
    // Freed in reverse order of creation; the globals are reset so no stale pointer stays
    // reachable.
    delete formMain;
    formMain = nullptr;
    delete dmDatamodule;
    dmDatamodule = nullptr;
}

void UninstallWindowsLayers() {
    UninstallComAutomation();
}

HANDLE CreateSingleInstanceMutex(const std::wstring& defaultTitle, bool& first) {
    HANDLE mutex = CreateMutexW(nullptr, TRUE, SingleInstanceMutexName(defaultTitle).c_str());
    // An existing mutex still yields a handle, but ERROR_ALREADY_EXISTS marks this process as a
    // later start. A failed create (null) also counts as not first.
    first = mutex != nullptr && GetLastError() != ERROR_ALREADY_EXISTS;
    return mutex;
}

void MarkMainWindow(HWND mainWindow) {
    // Any non-null value works: FindMarkedWindow treats a null GetPropW result as unmarked.
    if (mainWindow) SetPropW(mainWindow, kMainWindowProp, reinterpret_cast<HANDLE>(1));
}

HWND FindRunningInstanceWindow() {
    HWND found = nullptr;
    EnumWindows(FindMarkedWindow, reinterpret_cast<LPARAM>(&found));
    return found;
}

void ActivateRunningInstance(HWND mainWindow) {
    if (!mainWindow) return;
    // A minimised window is only restored; the pop-up handling below is skipped.
    if (IsIconic(mainWindow)) {
        ShowWindow(mainWindow, SW_RESTORE);
        return;
    }
    SetForegroundWindow(mainWindow);
    // With no pop-up this returns the main window itself, which the check below rejects.
    HWND popup = GetLastActivePopup(mainWindow);
    const bool popupUsable = popup && popup != mainWindow && IsWindowVisible(popup) && IsWindowEnabled(popup);
    BringWindowToTop(popupUsable ? popup : mainWindow);
}

int CorvaneMain() {
    bool first = false;
    HANDLE mutex = CreateSingleInstanceMutex(DefaultApplicationTitle(ProgramPath()), first);
    int exitCode = 0;
    if (first)
        exitCode = RunFirstInstance();
    else
        ActivateRunningInstance(FindRunningInstanceWindow());
    // The mutex is held for the whole run, so later starts see it until the loop ends.
    if (mutex) CloseHandle(mutex);
    return exitCode;
}
