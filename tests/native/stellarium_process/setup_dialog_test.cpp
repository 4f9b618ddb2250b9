// The dialog "Setup Auto Minimize of Driver Window": layout, what its first show loads, the two
// test buttons and the Close button, and how the menu item runs it.
#include <memory>

#include "ProcessFixture.h"
#include "app/Main.h"
#include "stellarium_process/DriverWindowDialog.h"
#include "support/FakeFormRunner.h"

namespace process_test {
namespace {

// This is the full help HTML expected in the pane, compared as a whole.
const std::wstring kHelp =
    L"<font color=red>"
    L"This configuration is used to identify the mount's driver window so that it can "
    L"be automatically minimized when the mount is connected. <br><br>"
    L"This option is of little value if the mount driver starts in the 'parked' mode "
    L"since you typically have to 'show' the driver window in order to unpark the mount. <br><br>"
    L"For this reason, enabling this option instructs Corvane to attempt to unpark your mount. <br><br>"
    L"In order to identify the window, enter two words that appear in the title of the "
    L"mount's driver window (case insensitive). The combination should be unique to the "
    L"window in question otherwise you may end up minimizing an incorrect window.<br><br>"
    L"A single word may work but there is a chance that more than one window matches. "
    L"You can use a partial word but do not include spaces and only a single word for "
    L"each entry. Use the 'Test' buttons to verify the setup.</font>";

class SetupDialogTest : public ProcessTest {
protected:
    // Window 3 carries the dialog's own caption, so words taken from it can reach the dialog
    // itself. Word one is stored padded to show that it is kept exactly as stored.
    void SetUp() override {
        ProcessTest::SetUp();
        api.windows = {{1, L"Notepad"}, {2, L"Acme Telescope Driver"}, {3, L"Setup Auto Minimize of Driver Window"}};
        Globals.uWordOne = L" acme ";
        Globals.uWordTwo = L"driver";
    }
    // Runs the dialog as the menu item does, with one scripted action on the shown dialog.
    void Run(std::function<void(TfrmMinimizeDriverWindowSetup&)> action) {
        // The shown form is cast to the driver-window dialog, so Run suits only this dialog.
        runner.action = [action](tk::Form& f) { action(static_cast<TfrmMinimizeDriverWindowSetup&>(f)); };
        SetupMinimizeDriverWindowOptions();
    }
    support::FakeFormRunner runner;

private:
    support::ScopedFormRunner installRunner_{runner};
};

// A width or height of -1 in the table leaves that size unchecked.
TEST_F(SetupDialogTest, HasItsCaptionSizeAndControlsInPlace) {
    TfrmMinimizeDriverWindowSetup d;
    EXPECT_EQ(d.Caption(), L"Setup Auto Minimize of Driver Window");
    EXPECT_EQ(d.ClientWidth(), 525);
    EXPECT_EQ(d.ClientHeight(), 506);
    EXPECT_EQ(d.HtmlViewer1.defaultFontName, L"Times New Roman");
    const struct {
        const tk::Control& c;
        int left, top, width, height;
        const wchar_t* caption;
    } controls[] = {
        {d.HtmlViewer1, 24, 8, 480, 425, L""},
        {d.labWordOne, 24, 442, -1, -1, L"  Word 1 :"},
        {d.edtWordOne, 88, 439, 121, -1, L""},
        {d.labWordTwo, 264, 442, -1, -1, L"  Word 2 :"},
        {d.edtWordTwo, 318, 439, 121, -1, L""},
        {d.btnTestMinimize, 168, 470, 107, 25, L"Test Minimize"},
        {d.btnTestShow, 284, 470, 107, 25, L"Test Show"},
        {d.btnClose, 397, 470, 107, 25, L"Close"},
    };
    for (const auto& e : controls) {
        EXPECT_EQ(e.c.Left(), e.left) << e.c.Name();
        EXPECT_EQ(e.c.Top(), e.top) << e.c.Name();
        if (e.width >= 0) {
            EXPECT_EQ(e.c.Width(), e.width) << e.c.Name();
        }
        if (e.height >= 0) {
            EXPECT_EQ(e.c.Height(), e.height) << e.c.Name();
        }
        EXPECT_EQ(e.c.Caption(), e.caption) << e.c.Name();
    }
}

// The panel colour feeds only the help pane's background. The form, buttons, labels and edits get
// their fixed colours. After the show ends, the runner has counted one modal run and the global
// dialog pointer is back to null.
TEST_F(SetupDialogTest, ShowLoadsTheHelpTheColoursAndTheStoredWords) {
    Globals.uCurrentPanelColour = 0x000007;
    Run([](TfrmMinimizeDriverWindowSetup& d) {
        EXPECT_EQ(d.HtmlViewer1.Html(), kHelp);
        EXPECT_EQ(d.Color(), 0x000001);
        EXPECT_EQ(d.HtmlViewer1.defaultBackground, 0x000007);
        for (const tk::GradientButton* b : {&d.btnTestMinimize, &d.btnTestShow, &d.btnClose}) {
            EXPECT_EQ(b->normal.fromColor, 0x000001) << b->Name();
            EXPECT_EQ(b->normal.toColor, 0x000001) << b->Name();
            EXPECT_EQ(b->Font().color, 0x0000FF) << b->Name();
        }
        for (const tk::Control* c : std::initializer_list<const tk::Control*>{&d.labWordOne, &d.labWordTwo,
                                                                              &d.edtWordOne, &d.edtWordTwo}) {
            EXPECT_EQ(c->Color(), 0x112233) << c->Name();
            EXPECT_EQ(c->Font().color, 0x445566) << c->Name();
        }
        EXPECT_EQ(d.edtWordOne.Text(), L" acme ");
        EXPECT_EQ(d.edtWordTwo.Text(), L"driver");
    });
    EXPECT_EQ(runner.modalRuns, 1);
    EXPECT_EQ(frmMinimizeDriverWindowSetup, nullptr);
}

TEST_F(SetupDialogTest, TestButtonsUseTheEditedWordsAndStoreNothing) {
    Run([](TfrmMinimizeDriverWindowSetup& d) {
        d.edtWordOne.SetText(L"Notepad");
        d.edtWordTwo.SetText(L"");
        d.btnTestMinimize.Click();
        d.btnTestShow.Click();
        // The dialog's own caption holds both words: it minimises itself unless a window above matches.
        d.edtWordOne.SetText(L"Window");
        d.btnTestMinimize.Click();
        d.Close();
    });
    // The calls are the minimise and show of window 1, then the minimise of window 3, the dialog
    // itself, since no higher window holds "window". The stored words stay as SetUp left them.
    EXPECT_EQ(api.calls, (std::vector<std::wstring>{L"show 1 7", L"show 1 4", L"show 3 7"}));
    EXPECT_EQ(Globals.uWordOne, L" acme ");
    EXPECT_EQ(Globals.uWordTwo, L"driver");
}

// Close stores the edit texts untrimmed, an empty one included, and hides the dialog before the
// action returns.
TEST_F(SetupDialogTest, CloseStoresTheWordsAsTypedAndEndsTheDialog) {
    bool stillOpenAfterClose = true;
    Run([&](TfrmMinimizeDriverWindowSetup& d) {
        d.edtWordOne.SetText(L"  Celestron ");
        d.edtWordTwo.SetText(L"");
        d.btnClose.Click();
        stillOpenAfterClose = d.Visible();
    });
    EXPECT_FALSE(stillOpenAfterClose);
    EXPECT_EQ(Globals.uWordOne, L"  Celestron ");
    EXPECT_EQ(Globals.uWordTwo, L"");
}

// The main form's bounds fix the expected centring. The dialog's left is 100 + (550 - width) / 2
// with integer division, so a width of 541 gives 104.
TEST_F(SetupDialogTest, TheMenuItemRunsTheDialogCentredOverTheMainWindow) {
    TformMain form;
    tk::Application::Instance().SetMainForm(&form);
    form.SetBounds(100, 50, 550, 670);
    int left = -1, top = -1, width = 0, height = 0;
    Run([&](TfrmMinimizeDriverWindowSetup& d) {
        left = d.Left();
        top = d.Top();
        width = d.Width();
        height = d.Height();
        d.edtWordOne.SetText(L"changed");
        d.Close();  // the title-bar box keeps the old words
    });
    // With no action the second modal run, started by the menu item, does nothing. The words
    // checked afterwards are those kept by the first run's title-bar close.
    runner.action = nullptr;
    form.mnuSetupMinimizeMountDriverWindow.Click();
    EXPECT_EQ(runner.modalRuns, 2);
    EXPECT_EQ(left, 100 + (550 - width) / 2);
    EXPECT_EQ(top, 50 + (670 - height) / 2);
    EXPECT_EQ(Globals.uWordOne, L" acme ");
    EXPECT_EQ(frmMinimizeDriverWindowSetup, nullptr);
}

}  // namespace
}  // namespace process_test
