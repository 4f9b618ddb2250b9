#pragma once
// Ending a program by force, by its executable name.
#include <string>

// Terminates every process with that executable name (exit code 0, no chance to save anything,
// no wait). Returns the result of the last termination attempt: non-zero for success, 0 for a
// failure and 0 when no process matched.
int StopProcess(const std::wstring& ExeFileName);
