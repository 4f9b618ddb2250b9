// The reduced window: title-bar clicks, corner places, options and size limits.
#include "MainFormFixture.h"
#include "app/ReducedWindow.h"

namespace mainform_test {
namespace {

// Hit-test codes passed to WMNCLBUTTONDOWN. Only the caption code reduces or restores the window.
constexpr int kCaption = 2;   // HTCAPTION
constexpr int kLeftEdge = 10;  // HTLEFT

// kReduced is the caption of the strip. kRestore is the caption of the full window while the
// feature is on.
const std::wstring kReduced = L"Corvane (left click here to restore window)";
const std::wstring kRestore = L"Corvane (right click here to move, left click to reduce)";

class ReducedWindowTest : public MainFormTest {
protected:
    // One click turns the reduced-window feature on from its unchecked start. The window then gets
    // a known full size and place: 600 by 700 at 300,200.
    TformMain& MakeFull() {
        TformMain& f = Make();
        f.mnuEnableMinimizeCvaneWindowOptionsClick();
        f.SetBounds(300, 200, 600, 700);
        return f;
    }
};

// Reducing stores the full bounds in the globals and shrinks the window to a 520 by 40 strip, at
// Left 1390 for the upper right. The second caption click puts back exactly the stored bounds.
TEST_F(ReducedWindowTest, TitleClickReducesToTheUpperRightStripAndASecondClickRestores) {
    TformMain& f = MakeFull();
    f.mnuUpperRightClick();
    f.WMNCLBUTTONDOWN(kCaption);
    EXPECT_EQ(Globals.uFormHeight, 700);
    EXPECT_EQ(Globals.uFormWidth, 600);
    EXPECT_EQ(Globals.uFormTop, 200);
    EXPECT_EQ(Globals.uFormLeft, 300);
    EXPECT_TRUE(Globals.uFormIsMinimized);
    EXPECT_EQ(f.Width(), 520);
    EXPECT_EQ(f.Height(), 40);
    EXPECT_EQ(f.Left(), 1390);
    EXPECT_EQ(f.Top(), 0);
    EXPECT_EQ(f.Caption(), kReduced);

    f.WMNCLBUTTONDOWN(kCaption);
    EXPECT_FALSE(Globals.uFormIsMinimized);
    EXPECT_EQ(f.Width(), 600);
    EXPECT_EQ(f.Height(), 700);
    EXPECT_EQ(f.Left(), 300);
    EXPECT_EQ(f.Top(), 200);
    EXPECT_EQ(f.Caption(), kRestore);
}

// With no position item clicked the strip goes to 0,0, the same as upper left. "As Set by User"
// keeps the full window's own place; the right corners use Left 1390 and the lower corners use Top
// 1000.
TEST_F(ReducedWindowTest, EachPositionItemPutsTheStripInItsCorner) {
    struct Case {
        void (TformMain::*click)();
        int left, top;
    };
    const std::vector<Case> cases = {
        {&TformMain::mnuUpperLeftClick, 0, 0},
        {&TformMain::mnuLowerLeftClick, 0, 1000},
        {&TformMain::mnuUpperRightClick, 1390, 0},
        {&TformMain::mnuLowerRightClick, 1390, 1000},
        {&TformMain::mnuAsSetByUserClick, 300, 200},
        {nullptr, 0, 0},
    };
    for (const Case& c : cases) {
        TformMain& f = MakeFull();
        // A null member pointer means that no position item is clicked for this case.
        if (c.click) (f.*c.click)();
        f.WMNCLBUTTONDOWN(kCaption);
        EXPECT_EQ(f.Left(), c.left);
        EXPECT_EQ(f.Top(), c.top);
        // Drops the window, so Make builds a fresh one with fresh menu checks for the next case.
        form.reset();
    }
}

// WMExitSizeMove records the strip's new place, so the restore uses 800,300 together with the
// stored full height.
TEST_F(ReducedWindowTest, DraggedStripRestoresAtItsNewPlace) {
    TformMain& f = MakeFull();
    f.WMNCLBUTTONDOWN(kCaption);
    f.SetBounds(800, 300, 520, 40);
    f.WMExitSizeMove();
    f.WMNCLBUTTONDOWN(kCaption);
    EXPECT_EQ(f.Left(), 800);
    EXPECT_EQ(f.Top(), 300);
    EXPECT_EQ(f.Height(), 700);
}

// A click without a drag can count as a move that ends at the strip's place; the full window
// then comes back at that place, moved as little as needed to lie wholly on the screen.
TEST_F(ReducedWindowTest, TheRestoredWindowIsKeptOnTheScreen) {
    struct Case {
        void (TformMain::*click)();
        int left, top;
    };
    const std::vector<Case> cases = {
        {&TformMain::mnuUpperRightClick, 1920 - 600, 0},
        {&TformMain::mnuLowerRightClick, 1920 - 600, 1080 - 700},
        {&TformMain::mnuLowerLeftClick, 0, 1080 - 700},
        {&TformMain::mnuUpperLeftClick, 0, 0},
    };
    for (const Case& c : cases) {
        TformMain& f = MakeFull();
        (f.*c.click)();
        f.WMNCLBUTTONDOWN(kCaption);
        f.WMExitSizeMove();
        f.WMNCLBUTTONDOWN(kCaption);
        EXPECT_EQ(f.Left(), c.left);
        EXPECT_EQ(f.Top(), c.top);
        EXPECT_EQ(f.Width(), 600);
        EXPECT_EQ(f.Height(), 700);
        EXPECT_EQ(Globals.uFormLeft, c.left) << "the place it is shown at is the one remembered";
        EXPECT_EQ(Globals.uFormTop, c.top);
        form.reset();
    }
}

// On a second monitor the restored window stays there, kept inside that monitor's work area.
TEST_F(ReducedWindowTest, TheRestoredWindowStaysOnItsOwnMonitor) {
    // Two work areas side by side. The right one runs from 1920 to 3840 and the left one ends at
    // 1040 in height.
    platform.workAreas = {{0, 0, 1920, 1040}, {1920, 0, 3840, 1080}};
    TformMain& f = MakeFull();
    f.SetBounds(2500, 200, 600, 700);
    f.mnuUpperRightClick();
    f.WMNCLBUTTONDOWN(kCaption);
    // Reducing and restoring in place brings the window back at 2500,200, untouched by the left
    // monitor's bounds.
    f.WMNCLBUTTONDOWN(kCaption);
    EXPECT_EQ(f.Left(), 2500) << "restored where it was";
    EXPECT_EQ(f.Top(), 200);

    // The strip dragged to the right monitor's edge: the full window comes back inside it.
    f.WMNCLBUTTONDOWN(kCaption);
    // The strip at 3300 plus a full width of 600 would reach 3900, past 3840, so the window is
    // pulled back to 3240 on the same monitor and keeps Top 10.
    f.SetBounds(3300, 10, 520, 40);
    f.WMExitSizeMove();
    f.WMNCLBUTTONDOWN(kCaption);
    EXPECT_EQ(f.Left(), 3840 - 600);
    EXPECT_EQ(f.Top(), 10);
    EXPECT_EQ(Globals.uFormLeft, 3840 - 600);
}

// A press on the left edge leaves the window at full size. With the feature turned off by the
// second click, a caption press only moves the window to the stored place.
TEST_F(ReducedWindowTest, PressesThatDoNotReduce) {
    TformMain& f = MakeFull();
    f.WMNCLBUTTONDOWN(kLeftEdge);
    EXPECT_EQ(f.Height(), 700) << "a press elsewhere on the frame does nothing";

    // Feature off: any press puts the window at its remembered place first.
    f.mnuEnableMinimizeCvaneWindowOptionsClick();
    Globals.uFormLeft = 12;
    Globals.uFormTop = 34;
    f.WMNCLBUTTONDOWN(kCaption);
    EXPECT_EQ(f.Left(), 12);
    EXPECT_EQ(f.Top(), 34);
    EXPECT_EQ(f.Height(), 700);
    EXPECT_FALSE(Globals.uFormIsMinimized);
}

// For the full window the handler writes fixed limits over whatever values are passed in. While
// reduced it leaves all four untouched, so the 40-high strip is not held to the 660 minimum.
TEST_F(ReducedWindowTest, SizeLimitsApplyToTheFullWindowOnly) {
    TformMain& f = Make();
    int minW = 1, minH = 2, maxW = 3, maxH = 4;
    f.WMGetMinMaxInfo(minW, minH, maxW, maxH);
    EXPECT_EQ(std::vector<int>({minW, minH, maxW, maxH}), std::vector<int>({520, 660, 700, 840}));

    Globals.uFormIsMinimized = true;
    minW = 1, minH = 2, maxW = 3, maxH = 4;
    f.WMGetMinMaxInfo(minW, minH, maxW, maxH);
    EXPECT_EQ(std::vector<int>({minW, minH, maxW, maxH}), std::vector<int>({1, 2, 3, 4}));
}

// The form's message hooks must be set and must route to the same handlers as the direct calls.
// Exit-size-move stores the strip's place in the globals.
TEST_F(ReducedWindowTest, FormMessagesReachTheHandlers) {
    TformMain& f = MakeFull();
    ASSERT_TRUE(f.messages.onNcLButtonDown && f.messages.onGetMinMaxInfo && f.messages.onExitSizeMove);
    f.messages.onNcLButtonDown(kCaption);
    EXPECT_EQ(f.Height(), 40);
    f.SetBounds(5, 6, 520, 40);
    f.messages.onExitSizeMove();
    EXPECT_EQ(Globals.uFormLeft, 5);
    EXPECT_EQ(Globals.uFormTop, 6);
}

// The position items act like radio items, except that clicking the checked one leaves none
// checked. Turning the feature on hides the minimise box.
TEST_F(ReducedWindowTest, OptionClicksSetMarksButtonsAndCaption) {
    TformMain& f = Make();
    f.mnuEnableMinimizeCvaneWindowOptionsClick();
    EXPECT_TRUE(f.mnuEnableMinimizeCvaneWindowOptions.Checked());
    EXPECT_TRUE(f.BorderIcons().systemMenu);
    EXPECT_FALSE(f.BorderIcons().minimize);

    f.mnuLowerRightClick();
    f.mnuUpperLeftClick();
    EXPECT_TRUE(f.mnuUpperLeft.Checked());
    EXPECT_FALSE(f.mnuLowerRight.Checked()) << "at most one position is checked";
    f.mnuUpperLeftClick();
    EXPECT_FALSE(f.mnuUpperLeft.Checked()) << "clicking the checked one leaves none";

    f.mnuAutoMinimizeCvaneWindowOnConnectClick();
    f.mnuLowerLeftClick();
    // PositionMinimizedForm reduces the window directly, without a click, and gives the reduced
    // caption.
    f.PositionMinimizedForm();
    ASSERT_EQ(f.Caption(), kReduced);

    // Switching the feature off while reduced: plain caption, still reduced, minimise box back.
    f.mnuEnableMinimizeCvaneWindowOptionsClick();
    EXPECT_FALSE(f.mnuEnableMinimizeCvaneWindowOptions.Checked());
    EXPECT_FALSE(f.mnuAutoMinimizeCvaneWindowOnConnect.Checked());
    EXPECT_EQ(f.Caption(), L"Corvane");
    EXPECT_EQ(f.Height(), 40);
    EXPECT_TRUE(f.BorderIcons().minimize);
    EXPECT_FALSE(f.BorderIcons().maximize);
    EXPECT_FALSE(f.mnuLowerLeft.Checked());
    EXPECT_TRUE(f.mnuAsSetByUser.Checked());

    // Auto-reduce on connect switches the feature on with it.
    f.mnuAutoMinimizeCvaneWindowOnConnectClick();
    EXPECT_TRUE(f.mnuAutoMinimizeCvaneWindowOnConnect.Checked());
    EXPECT_TRUE(f.mnuEnableMinimizeCvaneWindowOptions.Checked());
    EXPECT_FALSE(f.BorderIcons().minimize);
    f.mnuAutoMinimizeCvaneWindowOnConnectClick();
    EXPECT_TRUE(f.mnuEnableMinimizeCvaneWindowOptions.Checked()) << "unchecking auto-reduce does nothing else";
}

// Reducing without a caption click does not store the current bounds, so the restore uses the
// values already in the globals: 540 by 660 at 40,50, not the 600 by 700 set by MakeFull.
TEST_F(ReducedWindowTest, AutoReduceWithoutAClickRestoresToTheRememberedSize) {
    TformMain& f = MakeFull();
    Globals.uFormHeight = 660;
    Globals.uFormWidth = 540;
    Globals.uFormLeft = 40;
    Globals.uFormTop = 50;
    f.PositionMinimizedForm();
    f.WMNCLBUTTONDOWN(kCaption);
    EXPECT_EQ(f.Width(), 540);
    EXPECT_EQ(f.Height(), 660);
    EXPECT_EQ(f.Left(), 40);
    EXPECT_EQ(f.Top(), 50);
}

}  // namespace
}  // namespace mainform_test
