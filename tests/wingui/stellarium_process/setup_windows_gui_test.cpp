// The two setup windows opened from the real main window, built in this process as the program
// builds it: in every colour scheme their help text stands out from the help pane's own black.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>

#include "stellarium_process/DriverWindowDialog.h"
#include "stellarium_process/StellariumWindowDialog.h"
#include "support/ColourSchemes.h"
#include "wingui/Screen.h"
#include "wingui/app/mainform/MainWindowFixture.h"
#include "wingui/dialogs/WhileOpen.h"

namespace {

using dialogs_test::WhileOpen;

// The pane's background at its top left corner, and how many of its pixels clearly differ from it
// (by at least half the range in some channel).
struct PaneLook {
    COLORREF background = 0;
    int standingOut = 0;
};

PaneLook Look(HWND pane) {
    RECT r;
    GetClientRect(pane, &r);
    HDC dc = GetDC(pane);
    PaneLook look;
    look.background = GetPixel(dc, 1, 1);
    for (int y = 0; y < r.bottom; ++y)
        for (int x = 0; x < r.right; ++x) {
            const COLORREF c = GetPixel(dc, x, y);
            if (std::abs(GetRValue(c) - GetRValue(look.background)) >= 128 ||
                std::abs(GetGValue(c) - GetGValue(look.background)) >= 128 ||
                std::abs(GetBValue(c) - GetBValue(look.background)) >= 128)
                ++look.standingOut;
        }
    ReleaseDC(pane, dc);
    return look;
}

class SetupWindowsColours : public mainwindowtest::MainWindowFixture {};

TEST_F(SetupWindowsColours, HelpTextStandsOutFromItsBlackPaneInEveryScheme) {
    StartWith(e2e::WorkingStateSettings(e2e::kOfflinePorts));
    const struct {
        const char* name;
        tk::MenuItem& item;
        std::function<HWND()> pane;
    } windows[] = {
        {"driver_window", f_->mnuSetupMinimizeMountDriverWindow,
         [] { return tk::win::WindowHandle(frmMinimizeDriverWindowSetup->HtmlViewer1); }},
        {"stellarium_window", f_->mnuSetupStellariumWindowSizeLocation,
         [] { return tk::win::WindowHandle(frmSetupCustomStellariumWindow->HtmlViewer1); }},
    };
    for (const support::ColourScheme& scheme : support::ColourSchemes()) {
        scheme.apply(*f_);
        for (const auto& window : windows) {
            SCOPED_TRACE(std::string(window.name) + " in " + scheme.name);
            PaneLook look;
            bool opened = false;
            WhileOpen(400, [&] {
                HWND pane = window.pane();
                HWND dialog = GetAncestor(pane, GA_ROOT);
                opened = true;
                look = Look(pane);
                wingui::SaveScreenshot(dialog, (std::string(window.name) + "_" + scheme.name + ".bmp").c_str());
                PostMessageW(dialog, WM_CLOSE, 0, 0);
            });
            window.item.Click();
            ASSERT_TRUE(opened);
            EXPECT_EQ(look.background, RGB(0, 0, 0)) << "the help pane keeps its black";
            EXPECT_GT(look.standingOut, 500) << "the help text does not show on the pane";
        }
    }
}

}  // namespace
