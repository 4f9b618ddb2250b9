/*
 * A scripted process API for Stellarium's process control and the driver-window search. Snapshots
 * return a set list or fail, terminations answer per pid, the shell open returns a set value, and
 * window lookups run over a list in Z order. Most calls are logged as text in order. ProcessTest
 * puts the globals into known values in SetUp. Its ScopedInstall members install the API, platform
 * and message dialog when the fixture is constructed and restore the previous ones when it is
 * destroyed. TearDown clears the main form.
 */
#pragma once
// A scripted operating system for Stellarium's process control and the driver-window search, and
// a fixture that installs it with the shared recording platform and message dialog.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "app/Datamodule.h"
#include "stellarium_process/ProcessApi.h"
#include "support/FakeMsgDlg.h"
#include "support/FakePlatform.h"
#include "support/Scoped.h"
#include "toolkit/Form.h"

namespace process_test {

class FakeProcessApi : public ProcessApi {
public:
    struct Window {
        std::uintptr_t handle;
        std::wstring title;
    };
    bool snapshotWorks = true;
    std::vector<TProcessEntry> processes;
    std::map<std::uint32_t, int> terminateResults;  // by pid; 1 when not listed
    std::intptr_t shellResult = 42;
    std::vector<Window> windows;  // in Z order, top-most first

    // Every call, in order, as text.
    std::vector<std::wstring> calls;
    // Terminations are kept here, not in calls.
    std::vector<std::uint32_t> terminated;
    // Counts each window handed to the visitor, including the one whose visit stopped the walk.
    int windowsVisited = 0;

    bool ProcessSnapshot(std::vector<TProcessEntry>& out) override {
        calls.push_back(L"snapshot");
        // The call is logged even when the snapshot fails.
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
        // Logged with each argument in angle brackets, so an empty params shows as "<>".
        calls.push_back(L"shell <" + file + L"> <" + params + L"> <" + folder + L"> " + std::to_wstring(showCmd));
        return shellResult;
    }
    std::uintptr_t FindTopWindowByTitle(const std::wstring& title) override {
        calls.push_back(L"find <" + title + L">");
        for (const Window& w : windows)
            if (w.title == title) return w.handle;
        // The first exact title match in Z order wins, and 0 means no window has that title.
        return 0;
    }
    void WalkTopLevelWindows(const std::function<bool(std::uintptr_t, const std::wstring&)>& visit) override {
        for (const Window& w : windows) {
            ++windowsVisited;
            // Titles longer than 254 characters are cut before the visitor sees them. A false
            // return from the visitor ends the walk.
            if (!visit(w.handle, w.title.substr(0, 254))) return;
        }
    }
    void ShowWindowCmd(std::uintptr_t handle, int showCmd) override {
        calls.push_back(L"show " + std::to_wstring(handle) + L" " + std::to_wstring(showCmd));
    }
    void BringToTop(std::uintptr_t handle) override { calls.push_back(L"top " + std::to_wstring(handle)); }
};

// Installs the fakes for one test and restores what was there before.
class ProcessTest : public ::testing::Test {
protected:
    void SetUp() override {
        Globals.uStellariumCommandLine.clear();
        Globals.uStellariumVersion.clear();
        Globals.uWordOne.clear();
        Globals.uWordTwo.clear();
        // Distinct non-zero colours, so a test can tell which of them reached its output.
        Globals.uHTMLfontColour = L"<font color=red>";
        Globals.uCurrentBackgroundColour = 0x000001;
        Globals.uCurrentFontColour = 0x0000FF;
        Globals.uCurrentPanelColour = 0;
        Globals.uCustomBackgroundColour = 0x112233;
        Globals.uCustomFontColour = 0x445566;
    }
    void TearDown() override { tk::Application::Instance().SetMainForm(nullptr); }

    FakeProcessApi api;
    support::FakePlatform platform;
    support::FakeMsgDlg messages;

private:
    // These members follow api, platform and messages in declaration order. They install after the
    // fakes exist and restore before the fakes are destroyed.
    support::ScopedInstall<ProcessApi, &SetProcessApi> installApi_{api};
    support::ScopedPlatform installPlatform_{platform};
    support::ScopedMsgDlg installMessages_{messages};
};

}  // namespace process_test
