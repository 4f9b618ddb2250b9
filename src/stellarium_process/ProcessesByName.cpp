#include "stellarium_process/ProcessesByName.h"

#include <vector>

#include "stellarium_process/ProcessApi.h"
#include "stellarium_process/ProcessRules.h"

int StopProcess(const std::wstring& ExeFileName) {
    ProcessApi& api = GetProcessApi();
    std::vector<TProcessEntry> processes;
    if (!api.ProcessSnapshot(processes)) return 0;
    int result = 0;
    for (const TProcessEntry& p : processes)
        if (ProcessNameMatches(p.exeFile, ExeFileName)) result = api.TerminateProcessById(p.pid);
    return result;
}
