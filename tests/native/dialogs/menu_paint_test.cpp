/*
 * Checks the menu painting helpers against a RecordingCanvas that logs each drawing call as a
 * string, so each expected list fixes the order and arguments of the calls: fill, font style,
 * colour, caption with rectangle and flags, frame, text-height query and check box. It also checks
 * that ActivateMainMenu focuses the form before the F10 press.
 */
#include <gtest/gtest.h>

#include "dialogs/MenuPainting.h"
#include "support/FakeFormRunner.h"
#include "support/DialogsLayer.h"
#include "support/RecordingCanvas.h"

namespace {

using support::RecordingCanvas;

using Ops = std::vector<std::string>;

constexpr TColor kBack = 0x123456, kFont = 0xFF, kBorder = 0;
const TRect kItem{30, 40, 130, 63};  // shrunk: 30,40,129,62

// Enabled items draw in kFont and disabled ones in 808080; only an enabled, selected item turns
// bold and gets a frame in kBorder.
TEST(MenuPaint, BarItemStylePerState) {
    struct Case {
        bool enabled, selected;
        Ops ops;
    };
    const Case cases[] = {
        {true, false, {"fill 30,40,129,62 123456", "normal", "color ff", "text [E&xit] 30,40,129,62 125"}},
        {true, true,
         {"fill 30,40,129,62 123456", "bold", "color ff", "text [E&xit] 30,40,129,62 125", "frame 30,40,129,62 0"}},
        // Disabled: grey, never bold, never framed, also while highlighted.
        {false, true, {"fill 30,40,129,62 123456", "normal", "color 808080", "text [E&xit] 30,40,129,62 125"}},
        {false, false, {"fill 30,40,129,62 123456", "normal", "color 808080", "text [E&xit] 30,40,129,62 125"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.enabled << c.selected);
        tk::MenuItem item(L"mnuExit", L"E&xit");
        item.SetEnabled(c.enabled);
        RecordingCanvas canvas;
        DrawMainMenuItem(item, canvas, kItem, c.selected, kBack, kFont, kBorder);
        EXPECT_EQ(canvas.ops, c.ops);
    }
}

TEST(MenuPaint, SubItemCaptionAfterNineBlanksWithCheckMarkBox) {
    tk::MenuItem item(L"mnuShow", L"Display Ini Path && File Names");
    item.SetChecked(true);
    RecordingCanvas canvas;
    // The last argument is the frame colour, which shows as ff in the frame step.
    DrawSubMenuItem(item, canvas, kItem, true, kBack, kFont, 0x0000FF);
    // Item 22 high, "W" 13 high: the box starts 4 pixels down (half of 9, fraction dropped), at
    // x 0 of the surface whatever the item's left edge.
    const Ops expected = {"fill 30,40,129,62 123456",
                          "bold",
                          "color ff",
                          "text [         Display Ini Path && File Names] 30,40,129,62 124",
                          "frame 30,40,129,62 ff",
                          "height W",
                          "check 0,44,20,64"};
    EXPECT_EQ(canvas.ops, expected);
}

TEST(MenuPaint, SubItemCheckTopHalvesTowardZero) {
    tk::MenuItem item(L"m", L"x");
    item.SetChecked(true);
    // The check box top is the item top plus (22 - text height) / 2, truncated toward zero: height
    // 25 gives -3 / 2 = -1, so 39, and height 13 gives 4, so 44.
    const std::pair<int, std::string> cases[] = {{22, "check 0,40,20,60"}, {25, "check 0,39,20,59"},
                                                 {13, "check 0,44,20,64"}};
    for (const auto& [h, check] : cases) {
        RecordingCanvas canvas;
        canvas.textHeight = h;
        DrawSubMenuItem(item, canvas, kItem, false, kBack, kFont, kBorder);
        EXPECT_EQ(canvas.ops.back(), check) << "text height " << h;
    }
}

TEST(MenuPaint, SubItemWithoutCheckMarkDisabled) {
    tk::MenuItem item(L"m", L"Connect");
    item.SetEnabled(false);
    RecordingCanvas canvas;
    // Without a check mark the text height is never asked and no box is drawn.
    DrawSubMenuItem(item, canvas, kItem, true, kBack, kFont, kBorder);
    const Ops expected = {"fill 30,40,129,62 123456", "normal", "color 808080",
                          "text [         Connect] 30,40,129,62 124"};
    EXPECT_EQ(canvas.ops, expected);
}

TEST(MenuPaint, LastItemFillsToFormWidthUnshrunk) {
    RecordingCanvas canvas;
    // The fill runs from the item's left edge to the form width 700, with the rectangle's own
    // bottom 19, not shrunk by one.
    DrawLastMenuItem(canvas, TRect{300, 0, 320, 19}, 700, 0xABCDEF);
    EXPECT_EQ(canvas.ops, (Ops{"fill 300,0,700,19 abcdef"}));
}

// The key-press hook's lambda captures nothing, so the log it writes and the layer it reads are
// reached through this global and a function-local static.
std::vector<std::string> gMenuSteps;

TEST(MenuPaint, ActivateMainMenuFocusesTheFormThenPressesF10) {
    static support::HeadlessWindowLayer* gLayer = nullptr;
    support::HeadlessWindowLayer layer;
    gLayer = &layer;
    tk::Form form(L"formMain");
    gMenuSteps.clear();
    {
        // The hook runs at the F10 press and records whether a form had the focus by then; the
        // inner scope removes it before the checks.
        support::ScopedMenuKeyPress press{[] {
            gMenuSteps.push_back(gLayer->runner.focusedForm ? "F10 after focus" : "F10 before focus");
        }};
        ActivateMainMenu(form);
    }
    EXPECT_EQ(layer.runner.focusedForm, &form);
    EXPECT_EQ(gMenuSteps, (std::vector<std::string>{"F10 after focus"})) << "F10 goes to the focused window";
}

}  // namespace
