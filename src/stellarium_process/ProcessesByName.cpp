/*
 * Finds and ends processes by executable name. Each call takes a fresh snapshot through the
 * process API and compares every entry with ProcessNameMatches.
 */
#include "stellarium_process/ProcessesByName.h"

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

int StopProcess(const std::wstring& ExeFileName) {
    ProcessApi& api = GetProcessApi();
    std::vector<TProcessEntry> processes;
    if (!api.ProcessSnapshot(processes)) return 0;
    int result = 0;
    for (const TProcessEntry& p : processes)
        if (ProcessNameMatches(p.exeFile, ExeFileName)) result = api.TerminateProcessById(p.pid);
    return result;
}
