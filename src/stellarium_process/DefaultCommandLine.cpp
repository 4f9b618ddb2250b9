/*
 * Supplies the default Stellarium command line from the Program Files folder and a file-existence
 * test.
 */
#include "common/Utils.h"
#include "stellarium_process/ProcessRules.h"
#include "toolkit/FileSys.h"

std::wstring GetDefaultStellariumCmdLine() {
    return DefaultStellariumCmdLine(GetStandardFolder(TStandardFolder::sfProgramFiles),
                                    [](const std::wstring& path) { return tk::fs::FileExists(path); });
}
