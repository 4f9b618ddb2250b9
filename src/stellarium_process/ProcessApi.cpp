/*
 * Holds the process API in use and a fallback that reports no processes and no windows and fails
 * every shell start.
 */
#include "stellarium_process/ProcessApi.h"

namespace {

class NoProcessApi : public ProcessApi {
public:
    bool ProcessSnapshot(std::vector<TProcessEntry>&) override { return false; }
    int TerminateProcessById(std::uint32_t) override { return 0; }
    // 0 is at most 32, so callers treat a start through the fallback as failed.
    std::intptr_t ShellOpen(const std::wstring&, const std::wstring&, const std::wstring&, int) override { return 0; }
    std::uintptr_t FindTopWindowByTitle(const std::wstring&) override { return 0; }
    void WalkTopLevelWindows(const std::function<bool(std::uintptr_t, const std::wstring&)>&) override {}
    void ShowWindowCmd(std::uintptr_t, int) override {}
    void BringToTop(std::uintptr_t) override {}
};

NoProcessApi gNoProcessApi;
ProcessApi* gProcessApi = nullptr;

}  // namespace

ProcessApi& GetProcessApi() {
    return gProcessApi ? *gProcessApi : gNoProcessApi;
}

// Returning the previous API lets a test put it back when it finishes.
ProcessApi* SetProcessApi(ProcessApi* api) {
    ProcessApi* old = gProcessApi;
    gProcessApi = api;
    return old;
}
