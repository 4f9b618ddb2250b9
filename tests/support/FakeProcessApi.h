#pragma once
// A scripted operating system for Stellarium's process control and the top-level window search:
// a process list, terminate results, a shell that answers, and windows in Z order. Every call is
// kept in `calls`; showing and raising windows also go into the journal, when one is given, as
// "SHOWWINDOW <handle> <command>" and "TOP <handle>".
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "stellarium_process/ProcessApi.h"
#include "support/Journal.h"
#include "support/Scoped.h"

namespace support {

class FakeProcessApi : public ProcessApi {
public:
    struct Window {
        std::uintptr_t handle;
        std::wstring title;
    };
    FakeProcessApi() = default;
    explicit FakeProcessApi(JournalPtr journal) : journal(std::move(journal)) {}

    bool snapshotWorks = true;
    std::vector<TProcessEntry> processes;
    std::map<std::uint32_t, int> terminateResults;  // by pid; 1 when not listed
    std::intptr_t shellResult = 42;
    std::vector<Window> windows;  // in Z order, top-most first

    // Every call, in order, as text.
    std::vector<std::wstring> calls;
    std::vector<std::uint32_t> terminated;
    int windowsVisited = 0;
    JournalPtr journal;

    bool ProcessSnapshot(std::vector<TProcessEntry>& out) override {
        calls.push_back(L"snapshot");
        if (!snapshotWorks) return false;
        out = processes;
        return true;
    }
    int TerminateProcessById(std::uint32_t pid) override {
        terminated.push_back(pid);
        auto it = terminateResults.find(pid);
        return it == terminateResults.end() ? 1 : it->second;
    }
    std::intptr_t ShellOpen(const std::wstring& file, const std::wstring& params, const std::wstring& folder,
                            int showCmd) override {
        calls.push_back(L"shell <" + file + L"> <" + params + L"> <" + folder + L"> " + std::to_wstring(showCmd));
        return shellResult;
    }
    std::uintptr_t FindTopWindowByTitle(const std::wstring& title) override {
        calls.push_back(L"find <" + title + L">");
        for (const Window& w : windows)
            if (w.title == title) return w.handle;
        return 0;
    }
    void WalkTopLevelWindows(const std::function<bool(std::uintptr_t, const std::wstring&)>& visit) override {
        for (const Window& w : windows) {
            ++windowsVisited;
            if (!visit(w.handle, w.title.substr(0, 254))) return;
        }
    }
    void ShowWindowCmd(std::uintptr_t handle, int showCmd) override {
        calls.push_back(L"show " + std::to_wstring(handle) + L" " + std::to_wstring(showCmd));
        Note(journal, L"SHOWWINDOW " + std::to_wstring(handle) + L" " + std::to_wstring(showCmd));
    }
    void BringToTop(std::uintptr_t handle) override {
        calls.push_back(L"top " + std::to_wstring(handle));
        Note(journal, L"TOP " + std::to_wstring(handle));
    }
};

using ScopedProcessApi = ScopedInstall<ProcessApi, &SetProcessApi>;

}  // namespace support
