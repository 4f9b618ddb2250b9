// The conditions view: locked until the text has been scrolled to its end, then the button puts
// the bridge to work.
#include "MainFormFixture.h"
#include "app/ConditionsText.h"

namespace mainform_test {
namespace {

class ConditionsTest : public MainFormTest {
protected:
    // The intro message is set up before the view is shown, so the view has its full text.
    TformMain& ShowConditions() {
        TformMain& f = Make();
        f.DisplayIntroMsg();
        f.ShowConditionsView();
        return f;
    }
};

TEST_F(ConditionsTest, TheViewReplacesTheWorkingControlsAndHidesMenusAndStatusLines) {
    TformMain& f = ShowConditions();
    EXPECT_FALSE(f.mnuOptions.Visible());
    EXPECT_FALSE(f.mnuAltKeys.Visible());
    EXPECT_TRUE(f.mnuExit.Visible());
    EXPECT_FALSE(f.Panel1.Visible());
    EXPECT_TRUE(f.Panel2.Visible());
    for (const tk::StatusLine* s : {&f.esbarServerSlew, &f.esbarServerSync, &f.esbarServerCancel, &f.esbarGeneralInfo,
                                    &f.esbarScope})
        EXPECT_FALSE(s->Visible()) << s->Name();
    // 436 + 25 + 17 + 100 gives a window 578 high.
    EXPECT_EQ(f.Height(), 436 + 25 + 17 + 100);
    // The scroll bar sits 10 pixels to the right of the text view.
    EXPECT_EQ(f.ScrollBar1.Left(), f.HtmlCredit2.Left() + f.HtmlCredit2.Width() + 10);
    EXPECT_GT(f.ScrollBar1.Max(), f.HtmlCredit2.Height()) << "the whole text is taller than the view";
    EXPECT_TRUE(sockets.opened.empty()) << "no port opens before the conditions are acknowledged";
    EXPECT_NE(f.HtmlCredit2.Html().find(L"[I have read and understand the conditions]"), std::wstring::npos);
}

TEST_F(ConditionsTest, ButtonAndBoxUnlockOnlyAtTheEndAndStayUnlockedWhenScrollingBack) {
    TformMain& f = ShowConditions();
    EXPECT_FALSE(f.btnAckOpeningMsg.Enabled());
    EXPECT_FALSE(f.cbDontShowThisMessageAgain.Enabled());

    // One short of the end moves the text with the bar but does not unlock the button.
    f.ScrollBar1.SetPosition(f.ScrollBar1.Max() - 1);
    EXPECT_EQ(f.HtmlCredit2.ScrollOffset(), f.ScrollBar1.Max() - 1);
    EXPECT_FALSE(f.btnAckOpeningMsg.Enabled());

    // Only a position equal to Max unlocks the button and the box.
    f.ScrollBar1.SetPosition(f.ScrollBar1.Max());
    EXPECT_TRUE(f.btnAckOpeningMsg.Enabled());
    EXPECT_TRUE(f.cbDontShowThisMessageAgain.Enabled());

    // Scrolling back to the top keeps them unlocked.
    f.ScrollBar1.SetPosition(0);
    EXPECT_TRUE(f.btnAckOpeningMsg.Enabled());
    EXPECT_TRUE(f.cbDontShowThisMessageAgain.Enabled());
    EXPECT_FALSE(f.HtmlCredit2.acceptsInput) << "keys and the wheel never scroll the text";
}

TEST_F(ConditionsTest, AcknowledgingPutsTheBridgeToWork) {
    TformMain& f = ShowConditions();
    f.ScrollBar1.SetPosition(f.ScrollBar1.Max());
    // The handler is asserted first, so an empty handler is never called.
    ASSERT_TRUE(f.btnAckOpeningMsg.onClick);
    f.btnAckOpeningMsg.onClick();
    EXPECT_TRUE(f.Panel1.Visible());
    EXPECT_FALSE(f.Panel2.Visible());
    EXPECT_FALSE(f.btnAckOpeningMsg.Showing()) << "a hidden default button cannot take Enter";
    EXPECT_TRUE(f.mnuOptions.Visible());
    EXPECT_TRUE(f.esbarServerSlew.Visible());
    // At least one port opens once the conditions are acknowledged.
    EXPECT_FALSE(sockets.opened.empty());
}

}  // namespace
}  // namespace mainform_test
