#pragma once
// A scripted operating system for Stellarium's process control and the driver-window search,
// a platform that records debugger output, a message dialog that records what it is asked to
// show, and a window layer that runs a modal form with one scripted action.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "app/Datamodule.h"
#include "dialogs/uJlMsgHTML.h"
#include "stellarium_process/ProcessApi.h"
#include "toolkit/Form.h"
#include "toolkit/Platform.h"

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
    std::vector<std::uint32_t> terminated;
    int windowsVisited = 0;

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
    }
    void BringToTop(std::uintptr_t handle) override { calls.push_back(L"top " + std::to_wstring(handle)); }
};

class RecordingPlatform : public tk::Platform {
public:
    std::vector<std::wstring> debugLines;
    void MessageBeep(unsigned) override {}
    void DebugOutput(const std::wstring& text) override { debugLines.push_back(text); }
    int SysMessageBox(const std::wstring&, const std::wstring&, unsigned) override { return 1; }
    void ShowMessage(const std::wstring&) override {}
    int MessageDlg(const std::wstring&, tk::MsgDlgType, unsigned, unsigned) override { return tk::mrOk; }
    tk::LocalTime Now() override { return {}; }
    std::wstring LocalHostName() override { return L"localhost"; }
    int ScreenWidth() override { return 1920; }
    int ScreenHeight() override { return 1080; }
    bool GetSpecialFolder(int, std::wstring&) override { return false; }
    void BringApplicationToFront() override {}
    std::wstring ProductVersion() override { return L"2016.12.26.351"; }
    std::wstring ProgramFolder() override { return L""; }
};

class RecordingMessages : public MsgDlgBackend {
public:
    std::vector<MsgDlgRequest> shown;
    int Show(const MsgDlgRequest& r) override {
        shown.push_back(r);
        return r.defaultOption;
    }
};

// Runs a modal form headless: shows it, performs the scripted action, returns its ModalResult.
class FakeRunner : public tk::Form::Runner {
public:
    std::function<void(tk::Form&)> action;
    int modalRuns = 0;
    int RunModal(tk::Form& f) override {
        ++modalRuns;
        f.Show();
        f.DoShow();
        if (action) action(f);
        return f.ModalResult();
    }
    void CloseForm(tk::Form& f) override {
        if (!f.DoCloseQuery()) return;
        if (f.ModalResult() == 0) f.SetModalResult(tk::mrCancel);
        f.Hide();
    }
    void FocusControl(tk::Form&, tk::Control*) override {}
};

// Installs the fakes for one test and restores what was there before.
class ProcessTest : public ::testing::Test {
protected:
    void SetUp() override {
        oldApi_ = SetProcessApi(&api);
        oldPlatform_ = tk::SetPlatform(&platform);
        oldMessages_ = SetMsgDlgBackend(&messages);
        uStellariumCommandLine.clear();
        uStellariumVersion.clear();
        uWordOne.clear();
        uWordTwo.clear();
        uHTMLfontColour = L"<font color=red>";
        uCurrentBackgroundColour = 0x000001;
        uCurrentFontColour = 0x0000FF;
        uCurrentPanelColour = 0;
        uCustomBackgroundColour = 0x112233;
        uCustomFontColour = 0x445566;
    }
    void TearDown() override {
        tk::Application::Instance().runner = nullptr;
        tk::Application::Instance().SetMainForm(nullptr);
        SetMsgDlgBackend(oldMessages_);
        tk::SetPlatform(oldPlatform_);
        SetProcessApi(oldApi_);
    }

    FakeProcessApi api;
    RecordingPlatform platform;
    RecordingMessages messages;

private:
    ProcessApi* oldApi_ = nullptr;
    tk::Platform* oldPlatform_ = nullptr;
    MsgDlgBackend* oldMessages_ = nullptr;
};

}  // namespace process_test
