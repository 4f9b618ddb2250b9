#pragma once
// Stellarium's process, as the main window's parts ask about it.
#include <string>

// Stellarium's process name.
inline const std::wstring sSTELLARIUM_EXE = L"stellarium.exe";

// Whether Stellarium's process runs.
bool IsStellariumRunning();
