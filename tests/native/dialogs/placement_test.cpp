// Where the input and command-line dialogs open: centred over the main window, wholly inside the
// work area of the monitor holding most of it; and the move that keeps a window inside an area.
#include <gtest/gtest.h>

#include <vector>

#include "dialogs/DialogPlacement.h"
#include "support/FakeFormRunner.h"

namespace {

TEST(KeepInside, MovesAWindowOntoTheAreaAsLittleAsNeeded) {
    const TRect area{0, 0, 1920, 1040};
    struct Case {
        TRect window;
        int left, top;
    };
    const std::vector<Case> cases = {
        {{300, 200, 900, 900}, 300, 200},       // inside: stays
        {{1390, 0, 1990, 700}, 1320, 0},        // beyond the right edge
        {{0, 1000, 600, 1700}, 0, 340},         // beyond the bottom edge
        {{-50, -20, 550, 680}, 0, 0},           // beyond the left and top edges
        {{100, 100, 2100, 1200}, 0, 0},         // larger than the area: its corner
    };
    for (const Case& c : cases) {
        const TPoint p = dialogs::KeepInside(c.window, area);
        EXPECT_EQ(p.x, c.left) << c.window.left << "," << c.window.top;
        EXPECT_EQ(p.y, c.top) << c.window.left << "," << c.window.top;
    }
}

TEST(PlaceCentredOnScreen, InsideTheWorkAreaOfTheMainWindowsMonitor) {
    support::HeadlessWindowLayer layer;
    // The primary monitor with a task bar at the bottom, and one right of it.
    layer.platform.workAreas = {{0, 0, 1920, 1040}, {1920, 0, 3840, 1080}};
    tk::Form main(L"main");
    tk::Form dialog(L"dialog");
    struct Case {
        const char* name;
        TRect main;
        int left, top;
    };
    // The dialog: 400 x 200.
    const Case cases[] = {
        {"centred", {100, 50, 650, 720}, 175, 285},
        {"above the task bar", {100, 700, 650, 1370}, 175, 840},
        {"mostly on the right monitor", {1800, 100, 2350, 770}, 1920, 335},
        {"past the right monitor's edge", {3500, 100, 4050, 770}, 3440, 335},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        main.SetBounds(c.main.left, c.main.top, c.main.width(), c.main.height());
        tk::Application::Instance().SetMainForm(&main);
        dialogs::PlaceCentredOnScreen(dialog, 400, 200);
        EXPECT_EQ(dialog.Left(), c.left);
        EXPECT_EQ(dialog.Top(), c.top);
        EXPECT_EQ(dialog.Width(), 400);
    }
    tk::Application::Instance().SetMainForm(nullptr);
}

}  // namespace
