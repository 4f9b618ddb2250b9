#pragma once
// Headless stand-ins for the window layer and the platform, for the dialog tests.
#include <functional>
#include <string>
#include <vector>

#include "toolkit/Form.h"
#include "toolkit/Platform.h"

namespace dialogs_test {

// Runs a modal form as the window layer does, but instead of a message loop it performs one
// scripted action (a click, a close-box close, a timer tick) and returns the form's ModalResult.
class FakeRunner : public tk::Form::Runner {
public:
    std::function<void(tk::Form&)> action;
    int modalRuns = 0;
    bool closed = false;
    tk::Control* focused = nullptr;
    tk::Form* focusedForm = nullptr;

    int RunModal(tk::Form& f) override {
        ++modalRuns;
        closed = false;
        focused = nullptr;
        focusedForm = nullptr;
        f.Show();
        f.DoShow();
        if (action) action(f);
        return f.ModalResult();
    }
    // The close box and Form::Close: the close query, then mrCancel unless a result is set.
    void CloseForm(tk::Form& f) override {
        if (!f.DoCloseQuery()) return;
        if (f.ModalResult() == 0) f.SetModalResult(tk::mrCancel);
        closed = true;
        f.Hide();
    }
    void FocusControl(tk::Form& f, tk::Control* c) override {
        focusedForm = &f;
        focused = c;
    }
};

class FakePlatform : public tk::Platform {
public:
    std::vector<unsigned> beeps;
    std::vector<std::wstring> debugLines;
    int broughtToFront = 0;
    int screenWidth = 1920, screenHeight = 1080;
    std::wstring version = L"2016.12.26.351";

    void MessageBeep(unsigned type) override { beeps.push_back(type); }
    void DebugOutput(const std::wstring& text) override { debugLines.push_back(text); }
    int SysMessageBox(const std::wstring&, const std::wstring&, unsigned) override { return 1; }
    void ShowMessage(const std::wstring&) override {}
    int MessageDlg(const std::wstring&, tk::MsgDlgType, unsigned, unsigned) override { return tk::mrOk; }
    tk::LocalTime Now() override { return {}; }
    std::wstring LocalHostName() override { return L"localhost"; }
    int ScreenWidth() override { return screenWidth; }
    int ScreenHeight() override { return screenHeight; }
    bool GetSpecialFolder(int, std::wstring&) override { return false; }
    void BringApplicationToFront() override { ++broughtToFront; }
    std::wstring ProductVersion() override { return version; }
    std::wstring ProgramFolder() override { return L""; }
};

// Installs both for the lifetime of a test and restores the application object afterwards.
struct HeadlessWindowLayer {
    FakeRunner runner;
    FakePlatform platform;
    tk::Platform* oldPlatform;

    HeadlessWindowLayer() : oldPlatform(tk::SetPlatform(&platform)) {
        tk::Application::Instance().runner = &runner;
        tk::Application::Instance().SetMainForm(nullptr);
    }
    ~HeadlessWindowLayer() {
        tk::Application::Instance().runner = nullptr;
        tk::Application::Instance().SetMainForm(nullptr);
        tk::SetPlatform(oldPlatform);
    }
};

}  // namespace dialogs_test
