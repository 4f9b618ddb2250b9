#pragma once
// Programs found and ended by their executable name.
#include <string>

// True when at least one running process has that executable name (letter case of ASCII letters
// ignored; a full path in the process list is compared by its file name). False when the process
// list cannot be read.
bool processExists(const std::wstring& exeFileName);

// Terminates every process with that executable name (exit code 0, no chance to save anything,
// no wait). Returns the result of the last termination attempt: non-zero for success, 0 for a
// failure and 0 when no process matched.
int StopProcess(const std::wstring& ExeFileName);
