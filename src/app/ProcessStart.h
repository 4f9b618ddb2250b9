#pragma once
// Names the process start needs before any window exists.
#include <string>

// The application's default title: the program file's name without its folder, cut before its
// first dot, every character after the first in lower case ("C:\x\CORVANE.EXE" -> "Corvane").
std::wstring DefaultApplicationTitle(const std::wstring& programPath);

// The single-instance mutex of an application with that default title.
std::wstring SingleInstanceMutexName(const std::wstring& defaultTitle);
