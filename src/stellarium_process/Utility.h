#pragma once
// Whether a program is running, by its executable name.
#include <string>

// True when at least one running process has that executable name (letter case of ASCII letters
// ignored; a full path in the process list is compared by its file name). False when the process
// list cannot be read.
bool processExists(const std::wstring& exeFileName);
