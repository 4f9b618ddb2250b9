/*
 * Carries out the process API with the Windows calls: Toolhelp snapshots for the process list,
 * OpenProcess and TerminateProcess, ShellExecuteW, and top-level window enumeration. Handles and
 * shell results are passed through as integers so that the portable interface needs no windows.h.
 */
#include "stellarium_process/win32/ProcessApiWin.h"

#include <shellapi.h>
#include <tlhelp32.h>

#include <memory>

// The portable show commands are passed straight to ShowWindow, so the build stops if they ever
// differ from the system's values.
static_assert(swShowNormal == SW_SHOWNORMAL && swShowMaximized == SW_SHOWMAXIMIZED &&
                  swShowNoActivate == SW_SHOWNOACTIVATE && swShowMinNoActive == SW_SHOWMINNOACTIVE,
              "the program's show commands are the system's");

bool WinProcessApi::ProcessSnapshot(std::vector<TProcessEntry>& processes) {
    // Cleared first so that a failed snapshot leaves an empty list, not old entries.
    processes.clear();
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snapshot == INVALID_HANDLE_VALUE) return false;
    PROCESSENTRY32W entry{};
    // Process32FirstW fails unless dwSize is set to the structure's size first.
    entry.dwSize = sizeof entry;
    for (BOOL more = Process32FirstW(snapshot, &entry); more; more = Process32NextW(snapshot, &entry))
        processes.push_back({entry.th32ProcessID, entry.szExeFile});
    CloseHandle(snapshot);
    return true;
}

int WinProcessApi::TerminateProcessById(std::uint32_t pid) {
    HANDLE process = OpenProcess(PROCESS_TERMINATE, FALSE, pid);
    if (!process) return 0;
    const BOOL ended = TerminateProcess(process, 0);
    CloseHandle(process);
    // TerminateProcess's BOOL is returned as it is: non-zero for success.
    return ended;
}

std::intptr_t WinProcessApi::ShellOpen(const std::wstring& file, const std::wstring& params,
                                       const std::wstring& folder, int showCmd) {
    HWND owner = ownerWindow_ ? ownerWindow_() : nullptr;
    HINSTANCE r = ShellExecuteW(owner, nullptr, file.c_str(), params.empty() ? nullptr : params.c_str(),
                                folder.empty() ? nullptr : folder.c_str(), showCmd);
    // ShellExecuteW returns an HINSTANCE-typed code in which values above 32 mean success, which
    // RunStellarium tests.
    return reinterpret_cast<std::intptr_t>(r);
}

std::uintptr_t WinProcessApi::FindTopWindowByTitle(const std::wstring& title) {
    return reinterpret_cast<std::uintptr_t>(FindWindowW(nullptr, title.c_str()));
}

void WinProcessApi::WalkTopLevelWindows(const std::function<bool(std::uintptr_t, const std::wstring&)>& visit) {
    wchar_t buffer[kTitleBuffer];
    // FindWindowW with neither class nor title returns the top-most top-level window; GW_HWNDNEXT
    // then walks down the Z order until there is no next window.
    for (HWND h = FindWindowW(nullptr, nullptr); h; h = GetWindow(h, GW_HWNDNEXT)) {
        // GetWindowTextW writes at most 254 characters plus the terminating zero and returns 0 for
        // a window without a title, giving an empty string.
        const int length = GetWindowTextW(h, buffer, kTitleBuffer);
        if (!visit(reinterpret_cast<std::uintptr_t>(h), std::wstring(buffer, length > 0 ? length : 0))) return;
    }
}

void WinProcessApi::ShowWindowCmd(std::uintptr_t handle, int showCmd) {
    ShowWindow(reinterpret_cast<HWND>(handle), showCmd);
}

void WinProcessApi::BringToTop(std::uintptr_t handle) {
    BringWindowToTop(reinterpret_cast<HWND>(handle));
}

void InstallWinProcessApi(HWND (*ownerWindow)()) {
    // The static owner keeps the installed object alive until the program ends; a second call
    // replaces it with a new one.
    static std::unique_ptr<WinProcessApi> api;
    api = std::make_unique<WinProcessApi>(ownerWindow);
    SetProcessApi(api.get());
}
