// Initialize, the two menu procedures and the top strip.
#include "MainFormFixture.h"
#include "support/DialogsLayer.h"

namespace mainform_test {
namespace {

// Counts calls made through the menu-key-press hook that press_ installs. SetUp resets it, so each
// test starts from zero.
int gMenuKeyPresses = 0;
// ScopedMenuKeyPress receives this function by address, so the function keeps its count in the
// global above rather than in the fixture.
void CountMenuKeyPress() {
    ++gMenuKeyPresses;
}

// Records every cursor change that Initialize asks for, in order, and lets tests check which
// "Name:port" entries the fake sockets opened.
class InitializeTest : public MainFormTest {
protected:
    void SetUp() override {
        MainFormTest::SetUp();
        gMenuKeyPresses = 0;
        // The lambda appends each cursor in turn, so a test can compare the whole sequence, for
        // example HourGlass followed by Default.
        tk::Application::Instance().onCursorChange = [this](tk::Application::Cursor c) { cursors.push_back(c); };
    }
    void TearDown() override {
        // The hook captures this, so it is cleared before the base TearDown runs and is never left
        // pointing at a finished fixture.
        tk::Application::Instance().onCursorChange = nullptr;
        MainFormTest::TearDown();
    }
    // Returns true when the fake sockets recorded the given entry, for example
    // "ServerSocketSync:10002".
    bool Opened(const std::wstring& entry) const {
        return std::find(sockets.opened.begin(), sockets.opened.end(), entry) != sockets.opened.end();
    }
    std::vector<tk::Application::Cursor> cursors;

private:
    // As a member, press_ is constructed after the MainFormTest base and destroyed before it, so
    // the hook stays installed for the whole test.
    support::ScopedMenuKeyPress press_{&CountMenuKeyPress};
};

// HideSomeMenuItems hides only Options and Alt Keys. ShowAllMenuItems makes six bar items visible
// again but leaves the filler alone, which the test shows by hiding the filler first.
TEST_F(InitializeTest, ShowAllAndHideSomeTouchTheSixBarItemsOnly) {
    TformMain& f = Make();
    f.HideSomeMenuItems();
    EXPECT_FALSE(f.mnuOptions.Visible());
    EXPECT_FALSE(f.mnuAltKeys.Visible());
    for (const tk::MenuItem* m : {&f.mnuExit, &f.mnuDiagnostic, &f.mnuHelp, &f.mnuForceShutdown, &f.mnuBlank})
        EXPECT_TRUE(m->Visible()) << m->Name();
    f.mnuBlank.SetVisible(false);
    f.ShowAllMenuItems();
    for (const tk::MenuItem* m : {&f.mnuExit, &f.mnuOptions, &f.mnuAltKeys, &f.mnuDiagnostic, &f.mnuHelp,
                                  &f.mnuForceShutdown})
        EXPECT_TRUE(m->Visible()) << m->Name();
    EXPECT_FALSE(f.mnuBlank.Visible()) << "the filler is not touched";
}

// One Initialize must show the two hidden menus, create the telescope from the mount ID text, set
// the three ports and the status lines and hide Panel2, all without any message box.
TEST_F(InitializeTest, BringsTheWorkingStateWithoutShowingAnything) {
    TformMain& f = Make();
    f.HideSomeMenuItems();
    f.Panel2.SetVisible(true);
    for (tk::StatusLine* s : {&f.esbarGeneralInfo, &f.esbarScope, &f.esbarServerCancel}) s->SetVisible(false);
    f.edtMountID.SetText(L"Sim.Telescope");

    f.Initialize();

    EXPECT_TRUE(f.mnuOptions.Visible());
    EXPECT_TRUE(f.mnuAltKeys.Visible());
    // ASSERT stops the test here, so the next line never dereferences a null telescope.
    ASSERT_NE(f.Bridge.TestSeam().AscomTelescope, nullptr);
    EXPECT_EQ(f.Bridge.TestSeam().AscomTelescope->TelescopeID(), L"Sim.Telescope");
    // There is exactly one hourglass-then-default pair, because this first run creates the
    // telescope object.
    EXPECT_EQ(cursors, (std::vector<tk::Application::Cursor>{tk::Application::Cursor::HourGlass,
                                                             tk::Application::Cursor::Default}));
    // The slew socket starts on 10001 at creation (see tree_test) but is 10000 here, so Initialize
    // takes each port from its spin edit.
    EXPECT_EQ(f.ServerSocketSlew.Port(), 10000);
    EXPECT_EQ(f.ServerSocketSync.Port(), 10002);
    EXPECT_EQ(f.ServerSocketCancel.Port(), 10003);
    EXPECT_TRUE(f.Panel1.Visible());
    EXPECT_EQ(f.Panel1.Align(), tk::TAlign::Client);
    EXPECT_FALSE(f.Panel2.Visible());
    for (const tk::StatusLine* s : {&f.esbarGeneralInfo, &f.esbarScope, &f.esbarServerCancel, &f.esbarServerSync,
                                    &f.esbarServerSlew})
        EXPECT_TRUE(s->Visible()) << s->Name();
    // The line starts with the build tag that BuildTag derives from the version, as tested at the
    // end of this file.
    EXPECT_EQ(f.esbarGeneralInfo.Text(), L"Corvane build 351 - Computer: obs-pc    Version: 2016.12.26.351");
    EXPECT_TRUE(f.cbConnect.Enabled());
    EXPECT_FALSE(f.cbConnect.Checked());
    EXPECT_TRUE(messages.shown.empty());
}

// sockets.opened is cleared first, so only entries from this Initialize count. An unchecked Use
// box must be relabelled "Don't Use", and its socket must stay inactive and never be opened.
TEST_F(InitializeTest, UnusedCommandsStayClosedAndSayDontUse) {
    TformMain& f = Make();
    f.cbUseSyncPrimaryKey.SetChecked(false);
    sockets.opened.clear();
    f.Initialize();
    EXPECT_EQ(f.cbUseSlewPrimaryKey.Caption(), L"Use");
    EXPECT_EQ(f.cbUseSyncPrimaryKey.Caption(), L"Don't Use");
    EXPECT_EQ(f.cbUseCancelPrimaryKey.Caption(), L"Use");
    EXPECT_FALSE(f.ServerSocketSync.Active());
    EXPECT_FALSE(Opened(L"ServerSocketSync:10002"));
}

// A second Initialize keeps the existing telescope object, makes no cursor change and picks up the
// port changed in between, 10050.
TEST_F(InitializeTest, RunningAgainKeepsTheTelescopeAndTakesTheCurrentPorts) {
    TformMain& f = Make();
    f.Initialize();
    TAscomTelescope* first = f.Bridge.TestSeam().AscomTelescope.get();
    f.editPortSlew.SetValue(10050);
    cursors.clear();
    f.Initialize();
    EXPECT_EQ(f.Bridge.TestSeam().AscomTelescope.get(), first);
    EXPECT_TRUE(cursors.empty()) << "no hourglass when the telescope object exists";
    EXPECT_EQ(f.ServerSocketSlew.Port(), 10050);
}

// Auto-connect works by clicking cbConnect. An exception thrown from that click must not escape
// Initialize, and the box still ends enabled and checked.
TEST_F(InitializeTest, AFailingAutoConnectIsSwallowed) {
    TformMain& f = Make();
    f.mnuAutoConnecttoMount.SetChecked(true);
    // The box is disabled beforehand, so its being enabled afterwards shows that Initialize
    // re-enables it.
    f.cbConnect.SetEnabled(false);
    int attempts = 0;
    f.cbConnect.onClick = [&] {
        ++attempts;
        throw EOleException(L"driver refused");
    };
    EXPECT_NO_THROW(f.Initialize());
    EXPECT_EQ(attempts, 1);
    EXPECT_TRUE(f.cbConnect.Enabled());
    EXPECT_TRUE(f.cbConnect.Checked());
}

// When the mouse enters the top toolbar, the form is brought forward through the hook and the menu
// key is pressed exactly once.
TEST_F(InitializeTest, TheTopStripBringsTheWindowForwardAndOpensTheMenuBar) {
    TformMain& f = Make();
    tk::Form* forwarded = nullptr;
    // Swaps the foreground call for a recorder of the form that was passed in.
    MainWindowHooks().setForegroundWindow = [&](tk::Form& w) { forwarded = &w; };
    ASSERT_TRUE(f.JvToolBar1.onMouseEnter != nullptr);
    f.JvToolBar1.onMouseEnter();
    EXPECT_EQ(forwarded, &f);
    EXPECT_EQ(gMenuKeyPresses, 1);
}

// The tag takes the last dot-separated field of the version, so "2016.12.26.351" gives 351. An
// empty version gives the bare name with no " build" part.
TEST(BuildTag, NamesTheBuildNumberOfTheProductVersion) {
    EXPECT_EQ(BuildTag(L"2016.12.26.351"), L"Corvane build 351");
    EXPECT_EQ(BuildTag(L""), L"Corvane");
}

}  // namespace
}  // namespace mainform_test
