#pragma once
// What Stellarium's process control and the driver-window search need of the operating system:
// the process list, termination, the shell, and the top-level windows. The Windows layer installs
// the real one (src/stellarium_process/win32/ProcessApiWin.h); tests install a fake.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// ShowWindow commands the program uses, with the system's values.
constexpr int swShowNormal = 1;
constexpr int swShowMaximized = 3;
constexpr int swShowNoActivate = 4;
constexpr int swShowMinNoActive = 7;

struct TProcessEntry {
    std::uint32_t pid = 0;
    std::wstring exeFile;  // the executable name as the process list reports it
};

class ProcessApi {
public:
    virtual ~ProcessApi() = default;
    // Every running process; false when no snapshot could be taken.
    virtual bool ProcessSnapshot(std::vector<TProcessEntry>& processes) = 0;
    // Opens the process for termination only (not inherited), ends it with exit code 0 and closes
    // the handle. The termination's result: non-zero for success, 0 when it could not be opened or
    // terminated.
    virtual int TerminateProcessById(std::uint32_t pid) = 0;
    // ShellExecuteW with the application's window as owner and the default verb; an empty folder
    // or empty parameters are passed as none. Returns the shell's result (32 or less: failure).
    virtual std::intptr_t ShellOpen(const std::wstring& file, const std::wstring& params, const std::wstring& folder,
                                    int showCmd) = 0;
    // A top-level window of any class with exactly this title; 0 when none.
    virtual std::uintptr_t FindTopWindowByTitle(const std::wstring& title) = 0;
    // Visits every top-level window (visible or not, of every process) in Z order, top-most
    // first, with at most the first 254 characters of its title, until visit returns false.
    virtual void WalkTopLevelWindows(const std::function<bool(std::uintptr_t handle, const std::wstring& title)>& visit) = 0;
    virtual void ShowWindowCmd(std::uintptr_t handle, int showCmd) = 0;
    virtual void BringToTop(std::uintptr_t handle) = 0;
};

// The one in use. Never null: until one is installed, there are no processes and no windows, and
// the shell fails.
ProcessApi& GetProcessApi();
// Installs api (nullptr restores the default); returns the previous one (nullptr for the default).
ProcessApi* SetProcessApi(ProcessApi* api);
