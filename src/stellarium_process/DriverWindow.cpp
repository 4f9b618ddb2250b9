/*
 * Finds the driver's window through the process API's walk over top-level windows, and sends a
 * single show command to the first match. Both entry points share the same lookup.
 */
#include "stellarium_process/DriverWindow.h"

#include "stellarium_process/ProcessApi.h"
#include "stellarium_process/ProcessRules.h"

std::uintptr_t FindWindowExtd(const std::wstring& pWordOne, const std::wstring& pWordTwo) {
    // When both words are blank after trimming blanks and control characters, no window is
    // searched and 0 is returned. A single blank word still searches with the other word.
    if (TrimBlanksAndControls(pWordOne).empty() && TrimBlanksAndControls(pWordTwo).empty()) return 0;
    std::uintptr_t found = 0;
    // The callback returns false at the first matching title, which leaves found at that window.
    // It returns true to go on to the next window.
    GetProcessApi().WalkTopLevelWindows([&](std::uintptr_t handle, const std::wstring& title) {
        if (!TitleMatchesWords(title, pWordOne, pWordTwo)) return true;
        found = handle;
        return false;
    });
    return found;
}

namespace {

bool ShowFoundWindow(const std::wstring& pWordOne, const std::wstring& pWordTwo, int showCmd) {
    const std::uintptr_t handle = FindWindowExtd(pWordOne, pWordTwo);
    if (!handle) return false;
    GetProcessApi().ShowWindowCmd(handle, showCmd);
    return true;
}

}  // namespace

bool utlMinimizeWindow(const std::wstring& pWordOne, const std::wstring& pWordTwo) {
    return ShowFoundWindow(pWordOne, pWordTwo, swShowMinNoActive);
}

bool utlShowWindow(const std::wstring& pWordOne, const std::wstring& pWordTwo) {
    return ShowFoundWindow(pWordOne, pWordTwo, swShowNoActivate);
}
