#pragma once
// State of the main window's Stellarium process control.
#include <cstdint>
#include <string>

// Stellarium's window as the last GiveStellariumFocus found it; 0 when none was found.
extern std::uintptr_t H;

// Stellarium's process name.
inline const std::wstring sSTELLARIUM_EXE = L"stellarium.exe";

// Whether Stellarium's process runs.
bool IsStellariumRunning();
// Brings Stellarium's window to the front when it runs.
void GiveStellariumFocus();
