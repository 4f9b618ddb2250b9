/*
 * Builds the program's default title from its path, and from that title the name of the
 * single-instance mutex.
 */
#include "app/ProcessStart.h"

#include <cwctype>

#include "toolkit/FileSys.h"

std::wstring DefaultApplicationTitle(const std::wstring& programPath) {
    std::wstring name = tk::fs::ExtractFileName(programPath);
    const size_t dot = name.find(L'.');
    if (dot != std::wstring::npos) name.resize(dot);
    // The first character is kept as it is, so "corvane.exe" gives "corvane".
    for (size_t i = 1; i < name.size(); ++i) name[i] = static_cast<wchar_t>(std::towlower(name[i]));
    return name;
}

std::wstring SingleInstanceMutexName(const std::wstring& defaultTitle) {
    return L"PREVINST:" + defaultTitle;
}
