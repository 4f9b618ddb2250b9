#pragma once
// The process from start to end: the single-instance guard, the Windows layers, the data module
// and the main window, and the message loop.
#include <windows.h>

#include <string>

class TformMain;

// Runs the program; returns the process's exit code (always 0).
int CorvaneMain();

// The steps of a first instance, in order. InstallWindowsLayers: COM for this thread, the
// application's title, the control binding, the dialogs' window layer, the socket engine and the
// main window's hooks. CreateMainWindow: the data module, then the main window as the
// application's main form, its windows, shown (its first show runs). DestroyMainWindow frees
// both; UninstallWindowsLayers ends the use of COM.
void InstallWindowsLayers();
TformMain* CreateMainWindow();
void DestroyMainWindow();
void UninstallWindowsLayers();

// Creates the single-instance mutex of the application with that default title, owned from now
// on. first is true when no process held one of that name. The handle (possibly null) is closed by
// the caller when the process ends.
HANDLE CreateSingleInstanceMutex(const std::wstring& defaultTitle, bool& first);

// Marks a window as the main window of a running instance, for a later start to find.
void MarkMainWindow(HWND mainWindow);
// The marked main window of another process, or null.
HWND FindRunningInstanceWindow();
// Brings the running instance forward: restored when minimised, else in the foreground with its
// last active pop-up (an open message, say) on top.
void ActivateRunningInstance(HWND mainWindow);
