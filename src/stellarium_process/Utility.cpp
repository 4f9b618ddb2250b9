/*
 * Answers whether any running process has the given executable name by scanning a fresh process
 * snapshot; a failed snapshot reads as not running.
 */
#include "stellarium_process/Utility.h"

#include <vector>

#include "stellarium_process/ProcessApi.h"
#include "stellarium_process/ProcessRules.h"

bool processExists(const std::wstring& exeFileName) {
    std::vector<TProcessEntry> processes;
    if (!GetProcessApi().ProcessSnapshot(processes)) return false;
    bool found = false;
    for (const TProcessEntry& p : processes)
        if (ProcessNameMatches(p.exeFile, exeFileName)) found = true;
    return found;
}
