#pragma once
// The process list, termination, the shell and the top-level windows of Windows.
#include <windows.h>

#include "stellarium_process/ProcessApi.h"

// The Windows implementation. ownerWindow gives the owner of the shell's start of a program
// (the application's window); without one the start has no owner.
class WinProcessApi : public ProcessApi {
public:
    explicit WinProcessApi(HWND (*ownerWindow)() = nullptr) : ownerWindow_(ownerWindow) {}
    bool ProcessSnapshot(std::vector<TProcessEntry>& processes) override;
    int TerminateProcessById(std::uint32_t pid) override;
    std::intptr_t ShellOpen(const std::wstring& file, const std::wstring& params, const std::wstring& folder,
                            int showCmd) override;
    std::uintptr_t FindTopWindowByTitle(const std::wstring& title) override;
    void WalkTopLevelWindows(const std::function<bool(std::uintptr_t, const std::wstring&)>& visit) override;
    void ShowWindowCmd(std::uintptr_t handle, int showCmd) override;
    void BringToTop(std::uintptr_t handle) override;

private:
    // 255 characters: at most 254 of a title and its terminating zero.
    static constexpr int kTitleBuffer = 255;
    HWND (*ownerWindow_)();
};

// Installs the Windows implementation for the rest of the run; call once at start-up, e.g.
// InstallWinProcessApi(&tk::win::ApplicationHandle).
void InstallWinProcessApi(HWND (*ownerWindow)() = nullptr);
