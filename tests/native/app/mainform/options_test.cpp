// The Options menu's number commands and switches, with the input dialog run headless.
#include "MainFormFixture.h"
#include "dialogs/NumberEntryDialog.h"
#include "support/FakeFormRunner.h"

namespace mainform_test {
namespace {

// Runs the input dialog through a fake runner and keeps the text and prompt the dialog showed when
// it opened.
class OptionsTest : public MainFormTest {
protected:
    void SetUp() override {
        MainFormTest::SetUp();
        // Gives every test the same starting message timeout of 5000 ms. A test may overwrite it.
        Globals.uMsgDlgTimeout = 5000;
    }
    // The input dialog: types each text and presses OK after each; Cancel when still open.
    void Type(std::vector<std::wstring> typed) {
        // The action runs when the form code shows the dialog. It captures the typed list by
        // value, so the list outlives Type's argument.
        runner.action = [this, typed](tk::Form& f) {
            // The static_cast relies on the input dialog being the only form that these tests
            // show.
            auto& d = static_cast<TfrmJlGetInput&>(f);
            // Read before anything is typed, so shownText holds the opening value, for example
            // "1.234" for a 1234 ms interval.
            shownText = d.Response().Text();
            prompt = d.labPrompt.Caption();
            for (const std::wstring& t : typed) {
                // An accepted OK sets ModalResult and stops the loop. A refused value leaves it at
                // 0, so the next text is tried.
                if (d.ModalResult() != 0) return;
                d.Response().SetText(t);
                d.btnOK.Click();
            }
            // An empty list, or a list whose texts were all refused, ends with Cancel, so the
            // modal run always returns.
            if (d.ModalResult() == 0) d.btnCancel.Click();
        };
    }
    support::FakeFormRunner runner;
    // Declared after runner, so it is built after runner and destroyed before it, and stays
    // installed for the fixture's lifetime.
    support::ScopedFormRunner installRunner{runner};
    std::wstring shownText, prompt;
};

// The cases round to the nearest tenth of a second: 1.25 becomes 1300 and 2.04 becomes 2000. Only
// Timer1 changes; Timer2 keeps its interval.
TEST_F(OptionsTest, PollRateSetsOnlyTheIdlePollToTheNearestMillisecond) {
    TformMain& f = Make();
    const int slewingInterval = f.Timer2.Interval();
    const struct {
        const wchar_t* typed;
        int interval;
    } cases[] = {{L"0.5", 500}, {L"2", 2000}, {L"1.5", 1500}, {L"2.04", 2000}, {L"1.25", 1300}};
    for (const auto& c : cases) {
        Type({c.typed});
        f.SetPollRate1Click();
        EXPECT_EQ(f.Timer1.Interval(), c.interval) << c.typed;
    }
    EXPECT_EQ(prompt, L"Enter poll interval in secs (0.5 - 2):");
    EXPECT_EQ(f.Timer2.Interval(), slewingInterval);
    EXPECT_TRUE(messages.shown.empty());
}

// 2.06 and 0.44 are both refused, each with its own Value Error box, and the dialog stays open
// until the final Cancel. The interval is then still 1234.
TEST_F(OptionsTest, PollRateOutsideTheBoundsKeepsAskingAndCancelChangesNothing) {
    TformMain& f = Make();
    f.Timer1.SetInterval(1234);
    // A disabled Timer1 stands for a slew in progress. The new interval must be stored without
    // enabling the timer.
    f.Timer1.SetEnabled(false);  // as during a slew
    Type({L"2.06", L"0.44"});
    f.SetPollRate1Click();
    EXPECT_EQ(shownText, L"1.234");
    ASSERT_EQ(messages.shown.size(), 2u);
    EXPECT_EQ(messages.shown[0].caption, L"Value Error");
    EXPECT_EQ(f.Timer1.Interval(), 1234);

    Type({L"1"});
    f.SetPollRate1Click();
    EXPECT_EQ(f.Timer1.Interval(), 1000);
    EXPECT_FALSE(f.Timer1.Enabled()) << "the idle poll is not started during a slew";
}

// An explanation box with no timer comes before the dialog. The dialog shows 5500 ms as the whole
// number "5", and the entry 100 is stored as 100000 ms.
TEST_F(OptionsTest, MessageTimeoutExplainsWithoutTimeOutThenAsksWholeSeconds) {
    TformMain& f = Make();
    Globals.uMsgDlgTimeout = 5500;
    Type({L"100"});
    f.mnuSetMsgDialogTimeoutClick();
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].caption, L"Message Timeout setting");
    EXPECT_FALSE(messages.shown[0].useTimer);
    EXPECT_NE(messages.shown[0].msg.find(L"Set timeout value to 100 to disable timeout.</font>"), std::wstring::npos);
    EXPECT_EQ(shownText, L"5");
    EXPECT_EQ(prompt, L"Message timeout interval in secs (3 - 100):");
    EXPECT_EQ(Globals.uMsgDlgTimeout, 100000);

    // An empty list cancels the dialog at once, so the stored timeout stays as it was.
    Type({});
    f.mnuSetMsgDialogTimeoutClick();
    EXPECT_EQ(Globals.uMsgDlgTimeout, 100000) << "cancelled";
}

// The ini item shows both paths in one box with only an OK button and no beep. The other items are
// switches that flip their own check mark.
TEST_F(OptionsTest, IniNamesAndSwitches) {
    TformMain& f = Make();
    Globals.uPathFilenameStellariumConfigFileIni = L"C:\\S\\config.ini";
    Globals.uPathFileNameCvaneIni = L"C:\\S\\Corvane.INI";
    f.mnuDisplayIniFileName.onClick();
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].msg, Globals.uHTMLfontColour +
                                         L"Stellarium ini file:<br> <b>C:\\S\\config.ini</b><br>Corvane ini file:<br> "
                                         L"<b>C:\\S\\Corvane.INI</font>");
    EXPECT_EQ(messages.shown[0].options, dlBUTTON_OK + dlNO_BEEP);

    f.labUpdateStellariumNeeded.SetVisible(true);
    // The first click checks the item and hides the banner. The second unchecks it but does not
    // show the banner again.
    f.mnuHideUpdateMessage.onClick();
    EXPECT_FALSE(f.labUpdateStellariumNeeded.Visible());
    f.mnuHideUpdateMessage.onClick();
    EXPECT_FALSE(f.mnuHideUpdateMessage.Checked());
    EXPECT_FALSE(f.labUpdateStellariumNeeded.Visible()) << "unchecking does not bring the banner back";

    // Each click flips the global beep flag.
    f.mnuDisableSlewBeeps.onClick();
    EXPECT_FALSE(Globals.uBeepEnabled);
    f.mnuDisableSlewBeeps.onClick();
    EXPECT_TRUE(Globals.uBeepEnabled);

    // Each of these items does nothing on a click except flip its check mark.
    for (tk::MenuItem* m : {&f.mnuDisableInitialDiagnostics, &f.mnuAutoConnecttoMount, &f.mnuAutoStartStellarium,
                            &f.mnuAutoCloseStellarium}) {
        const bool before = m->Checked();
        m->onClick();
        EXPECT_NE(m->Checked(), before) << m->Name();
    }
}

}  // namespace
}  // namespace mainform_test
