#pragma once
// A test of the main window built in the test process: Stellarium's folder prepared with a
// settings file, the window made and shown, and both taken away again at the end.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/Main.h"
#include "toolkit/win32/WinBinding.h"
#include "wingui/app/mainform/InProcessMain.h"
#include "wingui/e2e/CorvaneRun.h"

namespace mainwindowtest {

// The arrows (up-down control) beside a spin edit's edit window.
inline HWND ArrowsOf(HWND edit) {
    for (HWND h = GetWindow(edit, GW_HWNDFIRST); h; h = GetWindow(h, GW_HWNDNEXT))
        if (e2e::ClassOf(h) == UPDOWN_CLASSW && reinterpret_cast<HWND>(SendMessageW(h, UDM_GETBUDDY, 0, 0)) == edit)
            return h;
    return nullptr;
}

class MainWindowFixture : public ::testing::Test {
protected:
    // settings: the whole "Corvane.INI" the window starts from.
    void StartWith(const std::string& settings) {
        settings_ = settings;
        stellarium_.Prepare(settings_.c_str());
        program_ = std::make_unique<InProcessMain>(platform_);
        f_ = program_->Create();
        ASSERT_NE(f_, nullptr);
        main_ = tk::win::WindowHandle(*f_);
        ASSERT_NE(main_, nullptr);
        Pump(200);
    }
    void TearDown() override {
        program_.reset();
        stellarium_.Remove();
    }

    std::string settings_;
    e2e::StellariumFolder stellarium_;
    TestPlatform platform_;
    std::unique_ptr<InProcessMain> program_;
    TformMain* f_ = nullptr;
    HWND main_ = nullptr;
};

}  // namespace mainwindowtest
