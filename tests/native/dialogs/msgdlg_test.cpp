/*
 * Tests the HTML message dialog through a headless window layer: Show installs a runner action
 * that checks frmJlMsgHTML names the open form, snapshots it with Take and then plays the user's
 * or the timer's part through act. A scoped measurer makes every message 40 pixels high and
 * records the width asked for, so layout and placement follow from the window width alone.
 * Globals.uMsgDlgTimeout is saved when the fixture is built, set to 5000 in SetUp and restored in
 * TearDown, which also checks that the window was released. The last test runs without the fixture
 * and with no window layer at all.
 */
#include <gtest/gtest.h>

#include <climits>
#include <map>
#include <vector>

#include "common/Datamodule.h"
#include "dialogs/DialogPlacement.h"
#include "dialogs/MessageDialog.h"
#include "dialogs/MsgPrint.h"
#include "support/DialogsLayer.h"
#include "support/FakeFormRunner.h"
#include "support/FakeMsgDlg.h"
#include "toolkit/Exceptions.h"
#include "toolkit/FaultCleanup.h"

namespace {

using support::HeadlessWindowLayer;

constexpr int kTextHeight = 40;  // what the fake measurer says every document needs

// Copies what can be observed of an open dialog so it can be compared after the dialog has closed.
struct Snapshot {
    int left = 0, top = 0, width = 0, height = 0;
    TRect msg;
    std::wstring caption, html;
    TColor color = 0, htmlBackground = 0;
    std::map<std::wstring, TRect> shown;  // visible buttons and their bounds
    bool timerEnabled = false;
    int timerInterval = 0;
    int defaultOption = 0;
    std::wstring focused;
    std::wstring layerFocused;  // what the window layer was told to focus
};

// Turns a control's left, top, width and height into the left, top, right, bottom form the
// expected rectangles use.
TRect Bounds(const tk::Control& c) {
    return TRect{c.Left(), c.Top(), c.Left() + c.Width(), c.Top() + c.Height()};
}

// Only visible gradient buttons are recorded, keyed by name; defaultOption is read from the global
// gDefaultOption rather than from the form.
Snapshot Take(TfrmJlMsgHTML& f) {
    Snapshot s{f.Left(), f.Top(), f.Width(), f.Height(), Bounds(f.msg), f.Caption(), f.msg.Html(), f.Color(),
               f.msg.defaultBackground};
    for (tk::Control* c : f.Children())
        if (c->Kind() == tk::ControlKind::GradientButton && c->Visible()) s.shown[c->Name()] = Bounds(*c);
    s.timerEnabled = f.Timer1.Enabled();
    s.timerInterval = f.Timer1.Interval();
    s.defaultOption = gDefaultOption;
    s.focused = f.ActiveControl() ? f.ActiveControl()->Name() : L"";
    return s;
}

class MsgDlg : public ::testing::Test {
protected:
    HeadlessWindowLayer layer;
    // Captured when the fixture is built, before SetUp replaces it with 5000, and written back in
    // TearDown since the dialog may raise the global.
    int savedTimeout = Globals.uMsgDlgTimeout;
    Snapshot seen;
    int measuredAtWidth = -1;
    // Every message is measured 40 high whatever its width, and the width asked for is kept to be
    // compared with the message's own width.
    support::ScopedMsgHtmlMeasurer measurer{[this](const tk::HtmlView&, int width) {
        measuredAtWidth = width;
        return kTextHeight;
    }};

    void SetUp() override { Globals.uMsgDlgTimeout = 5000; }
    void TearDown() override {
        Globals.uMsgDlgTimeout = savedTimeout;
        EXPECT_EQ(frmJlMsgHTML, nullptr) << "the window is released after every call";
    }

    // Runs one message; `act` is what the user (or the timer) does while it is open.
    int Show(int options, int width, int defaultOption, std::function<void(TfrmJlMsgHTML&)> act,
             bool useTimer = true, TColor frm = 0x112233, TColor html = 0x445566, TColor secondary = 0x778899,
             TColor font = 0xAABBCC) {
        // The action first checks that frmJlMsgHTML names the form being run, then snapshots it,
        // including what the layer was told to focus, before act ends it.
        layer.runner.action = [&, act](tk::Form& f) {
            auto& dlg = static_cast<TfrmJlMsgHTML&>(f);
            EXPECT_EQ(&dlg, frmJlMsgHTML);
            seen = Take(dlg);
            seen.layerFocused = layer.runner.focused ? layer.runner.focused->Name() : L"";
            act(dlg);
        };
        // Both variants get the same text and caption; useTimer only picks which entry point is
        // called.
        return useTimer ? JlMsgHTML(L"<font color=black>Text</font>", L"Caption", width, options, defaultOption, frm,
                                    html, secondary, font)
                        : JlMsgHTML_NoTimer(L"<font color=black>Text</font>", L"Caption", width, options,
                                            defaultOption, frm, html, secondary, font);
    }
};

// Closes through the window itself, which answers 0.
void CloseBox(TfrmJlMsgHTML& f) {
    f.Close();
}

TEST_F(MsgDlg, LayoutOfRowMessageAndWindow) {
    struct Case {
        int options, width;
        std::map<std::wstring, int> buttonLefts;
        int msgWidth;
        bool print;
    };
    // The message is 45 narrower than the window, or 90 with the print icon, and the buttons, 75
    // by 25, stand 85 apart from right to left with the first one's right edge at the message's:
    // 20 + 455 - 75 = 400 for a 500-wide window.
    const Case cases[] = {
        {dlBUTTON_YES | dlBUTTON_NO, 500, {{L"btnYes", 400}, {L"btnNo", 315}}, 455, false},
        {dlBUTTON_OK, 320, {{L"btnOK", 220}}, 275, false},
        {127, 700,
         {{L"btnOK", 600}, {L"btnYes", 515}, {L"btnNo", 430}, {L"btnCancel", 345}, {L"btnIgnore", 260},
          {L"btnContinue", 175}, {L"btnClose", 90}},
         655, false},
        {dlBUTTON_OK | dlSHOW_PRINT_ICON, 500, {{L"btnOK", 355}}, 410, true},
        {dlNO_BEEP, 400, {}, 355, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.options);
        Show(c.options, c.width, 1, CloseBox);
        EXPECT_EQ(seen.msg, (TRect{20, 20, 20 + c.msgWidth, 20 + kTextHeight + 15}));
        EXPECT_EQ(measuredAtWidth, c.msgWidth);
        const int rowTop = 20 + kTextHeight + 15;
        std::map<std::wstring, TRect> expected;
        for (const auto& [name, left] : c.buttonLefts) expected[name] = TRect{left, rowTop, left + 75, rowTop + 25};
        // The 33-wide Print button sits 10 past the message, level with its top.
        if (c.print) expected[L"btnPrint"] = TRect{20 + c.msgWidth + 10, 20, 20 + c.msgWidth + 43, 45};
        EXPECT_EQ(seen.shown, expected);
        EXPECT_EQ(seen.width, c.width);
        EXPECT_EQ(seen.height, 20 + kTextHeight + 15 + 75) << "the row's space is kept also without buttons";
    }
}

// Centred over the main window (over the screen without one), then moved as little as needed to
// lie wholly inside the work area of the monitor holding most of the main window.
TEST_F(MsgDlg, CentredOverTheMainWindowAndWhollyInsideItsMonitorsWorkArea) {
    tk::Form main(L"main");
    const std::vector<TRect> one = {{0, 0, 1920, 1040}};  // a task bar of 40 pixels at the bottom
    // With a monitor left of and above the primary one and one right of it.
    const std::vector<TRect> three = {one[0], {-1920, -300, 0, 780}, {1920, 0, 3840, 1080}};
    struct Case {
        const char* name;
        const std::vector<TRect>& monitors;
        bool hasMain;
        TRect main;
        int width;
        int left, top;
    };
    // Dialogs 150 high (20 + 40 + 15 + 75).
    const Case cases[] = {
        {"centred", one, true, {100, 50, 650, 720}, 500, 125, 310},
        {"halves drop the fraction", one, true, {100, 50, 651, 721}, 500, 125, 310},
        {"no main window", one, false, {}, 500, 710, 465},
        {"past the top left", one, true, {-300, -200, 0, -100}, 500, 0, 0},
        {"past the bottom right", one, true, {2000, 900, 2550, 1570}, 500, 1420, 890},
        // The reduced strip in the upper right corner: a 600-pixel message keeps its close box.
        {"from the strip", one, true, {1390, 0, 1910, 40}, 600, 1320, 0},
        {"on the monitor left of it", three, true, {-1500, -100, -950, 570}, 500, -1475, 160},
        {"past that monitor's corner", three, true, {-2000, -700, -1700, -600}, 500, -1920, -300},
        {"mostly on the right monitor", three, true, {1800, 100, 2350, 770}, 500, 1920, 360},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        layer.platform.workAreas = c.monitors;
        // TRect width() and height() turn the case's right and bottom into the size SetBounds
        // takes.
        main.SetBounds(c.main.left, c.main.top, c.main.width(), c.main.height());
        tk::Application::Instance().SetMainForm(c.hasMain ? &main : nullptr);
        Show(dlBUTTON_YES | dlBUTTON_NO, c.width, 2, CloseBox);
        EXPECT_EQ(seen.left, c.left);
        EXPECT_EQ(seen.top, c.top);
    }
    // The Application instance outlives the test, so the main form is unset for the tests after
    // it.
    tk::Application::Instance().SetMainForm(nullptr);
}

TEST_F(MsgDlg, TimeOutRules) {
    struct Case {
        int timeout;
        bool useTimer;
        int raisedTo;
        bool times_out;
    };
    // Time-outs below 3000, negative ones included, are raised to 3000 and written back to the
    // global; 100000 and 100999 leave the timer off while 99999 and 101000 keep it, and the
    // NoTimer variant never starts it.
    const Case cases[] = {
        {0, true, 3000, true},          {2999, true, 3000, true},      {3000, true, 3000, true},
        {-7000, true, 3000, true},      {100000, true, 100000, false}, {100999, true, 100999, false},
        {101000, true, 101000, true},   {99999, true, 99999, true},    {0, false, 3000, false},
        {5000, false, 5000, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.timeout << (c.useTimer ? " timer" : " no timer"));
        Globals.uMsgDlgTimeout = c.timeout;
        // One tick of the timer; when it is not running the user closes the box.
        const int answer = Show(
            dlBUTTON_YES | dlBUTTON_NO, 400, dlBUTTON_YES,
            [](TfrmJlMsgHTML& f) {
                f.Timer1.Tick();
                // A fired tick stops the timer and closes the dialog, so the Visible test keeps
                // Close from being called on a closed dialog; otherwise the close box answers 0.
                if (!f.Timer1.Enabled() && f.Visible()) f.Close();
            },
            c.useTimer);
        EXPECT_EQ(Globals.uMsgDlgTimeout, c.raisedTo);
        EXPECT_EQ(seen.timerInterval, c.raisedTo);
        EXPECT_EQ(seen.timerEnabled, c.times_out);
        EXPECT_EQ(answer, c.times_out ? dlBUTTON_YES : 0);
    }
}

TEST_F(MsgDlg, Answers) {
    struct Case {
        int options, defaultOption;
        std::function<void(TfrmJlMsgHTML&)> act;
        int answer;
    };
    // Each button answers its own flag value, from OK's 1 to Close's 64.
    const Case cases[] = {
        {127, 0, [](TfrmJlMsgHTML& f) { f.btnOK.Click(); }, 1},
        {127, 0, [](TfrmJlMsgHTML& f) { f.btnYes.Click(); }, 2},
        {127, 0, [](TfrmJlMsgHTML& f) { f.btnNo.Click(); }, 4},
        {127, 0, [](TfrmJlMsgHTML& f) { f.btnCancel.Click(); }, 8},
        {127, 0, [](TfrmJlMsgHTML& f) { f.btnIgnore.Click(); }, 16},
        {127, 0, [](TfrmJlMsgHTML& f) { f.btnContinue.Click(); }, 32},
        {127, 0, [](TfrmJlMsgHTML& f) { f.btnClose.Click(); }, 64},
        // The close box answers 0 even for a question whose default is Yes.
        {dlBUTTON_YES | dlBUTTON_NO, dlBUTTON_YES, CloseBox, 0},
        // The time-out answers the default even when no such button is shown.
        {dlBUTTON_OK, dlBUTTON_CLOSE, [](TfrmJlMsgHTML& f) { f.Timer1.Tick(); }, dlBUTTON_CLOSE},
        {dlNO_BEEP, 12345, [](TfrmJlMsgHTML& f) { f.Timer1.Tick(); }, 12345},
        // Without a printer layer Print prints nothing and closes the box with 0.
        {dlBUTTON_OK | dlSHOW_PRINT_ICON, dlBUTTON_OK, [](TfrmJlMsgHTML& f) { f.btnPrint.Click(); }, 0},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(Show(cases[i].options, 450, cases[i].defaultOption, cases[i].act), cases[i].answer);
        EXPECT_TRUE(layer.runner.closed);
    }
}

// Print runs the printer over the open dialog with its message and caption, sets no answer and closes
// the dialog; a failure, also an error the printing raises, is told in the system's error box before
// it closes, and the printer that failed is forgotten.
TEST_F(MsgDlg, PrintPrintsTheMessageThenCloses) {
    struct Printed {
        const tk::Form* owner;
        std::wstring html, documentName;
        bool ownerVisible;
    };
    std::vector<Printed> printed;
    std::wstring failure, raised;
    bool timeOutMeanwhile = false;
    int forgotten = 0;
    TfrmJlMsgHTML* dialog = nullptr;
    // The printer callback returns a failure text, empty for success, and the second callback
    // counts how often the failed printer is forgotten.
    const support::ScopedMessagePrinter printer{{
        [&](tk::Form& owner, const tk::HtmlView& message, const std::wstring& name) {
            printed.push_back({&owner, message.Html(), name, owner.Visible()});
            // A tick from inside the printing stands for the time-out firing while the job runs;
            // the call then answers the default, OK.
            if (timeOutMeanwhile) static_cast<TfrmJlMsgHTML&>(owner).Timer1.Tick();
            // Thrown errors must reach the same error box as returned failures, both prefixed with
            // Printing failed.
            if (!raised.empty()) throw EInvalidOperation(raised);
            return failure;
        },
        [&] { ++forgotten; }}};
    const auto pressPrint = [&](TfrmJlMsgHTML& f) {
        dialog = &f;
        f.btnPrint.Click();
    };
    const struct {
        const char* what;
        std::wstring failure, raised;
        bool timeOut;
        int answer;
        std::vector<std::wstring> errorBoxes;
        bool forgets;
    } cases[] = {
        {"printed, or the set-up dialog cancelled", L"", L"", false, 0, {}, false},
        {"refused", L"the printer \"Office\" refused the job.", L"", false, 0,
         {L"Printing failed: the printer \"Office\" refused the job."}, true},
        {"an error raised inside the printing", L"", L"Printer selected is not valid", false, 0,
         {L"Printing failed: Printer selected is not valid"}, true},
        {"the time-out fired meanwhile", L"", L"", true, dlBUTTON_OK, {}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        printed.clear();
        // The fake platform records every system message box, so the list is emptied per case and
        // each entry must be an error box.
        layer.platform.dialogs.clear();
        failure = c.failure;
        raised = c.raised;
        timeOutMeanwhile = c.timeOut;
        forgotten = 0;
        EXPECT_EQ(Show(dlBUTTON_OK | dlSHOW_PRINT_ICON, 500, dlBUTTON_OK, pressPrint), c.answer);
        EXPECT_TRUE(layer.runner.closed);
        ASSERT_EQ(printed.size(), 1u);
        EXPECT_EQ(printed[0].owner, dialog);
        EXPECT_TRUE(printed[0].ownerVisible) << "the dialog is still open while it prints";
        EXPECT_EQ(printed[0].html, L"<font color=black>Text</font>");
        EXPECT_EQ(printed[0].documentName, L"Caption");
        std::vector<std::wstring> errorBoxes;
        for (const auto& d : layer.platform.dialogs) {
            EXPECT_EQ(d.type, tk::MsgDlgType::Error);
            errorBoxes.push_back(d.text);
        }
        EXPECT_EQ(errorBoxes, c.errorBoxes);
        EXPECT_EQ(forgotten, c.forgets ? 1 : 0) << "times the printer was forgotten";
    }
}

// A fault inside the printing never returns to PrintMessage: the recovery takes it to the guard of
// Print's click, running on its way the clean-ups pending above that guard. The printer is
// forgotten among them, once.
TEST_F(MsgDlg, AFaultInsideThePrintingForgetsThePrinter) {
    int forgotten = 0, forgottenByTheRecovery = -1;
    // Taken inside the action, before the click, so the clean-ups the click registers lie above
    // it.
    const tk::FaultCleanup* guard = nullptr;
    const support::ScopedMessagePrinter printer{{
        [&](tk::Form&, const tk::HtmlView&, const std::wstring&) {
            // Runs the pending clean-ups as the recovery would, then records how often the printer
            // had been forgotten at that point.
            tk::RunFaultCleanupsAbove(guard);
            forgottenByTheRecovery = forgotten;
            return std::wstring();
        },
        [&] { ++forgotten; }}};
    Show(dlBUTTON_OK | dlSHOW_PRINT_ICON, 500, dlBUTTON_OK, [&](TfrmJlMsgHTML& f) {
        guard = tk::InnermostFaultCleanup();
        f.btnPrint.Click();
    });
    EXPECT_EQ(forgottenByTheRecovery, 1) << "the recovery does not forget the printer";
    // One forget in all shows that the clean-up is not run a second time when the click returns.
    EXPECT_EQ(forgotten, 1);
}

TEST_F(MsgDlg, TimerFiresOnlyOnce) {
    int ticks = 0;
    const int answer = Show(dlBUTTON_OK, 400, dlBUTTON_OK, [&](TfrmJlMsgHTML& f) {
        f.Timer1.Tick();
        // The snapshot was taken before act, so the timer's state after the tick is read here.
        ticks = f.Timer1.Enabled() ? 1 : 0;
    });
    EXPECT_EQ(answer, dlBUTTON_OK);
    EXPECT_EQ(ticks, 0) << "the timer is stopped by its own tick";
}

TEST_F(MsgDlg, FocusGoesToFirstShownButtonInTabOrder) {
    // From these cases No comes before Yes and Yes before OK in tab order, Cancel before Continue
    // and Close, and Ignore before Continue; with no answer buttons the Print button gets the
    // focus.
    const std::pair<int, const wchar_t*> cases[] = {
        {dlBUTTON_YES | dlBUTTON_NO, L"btnNo"},
        {dlBUTTON_OK, L"btnOK"},
        {dlBUTTON_OK | dlBUTTON_YES, L"btnYes"},
        {dlBUTTON_CLOSE | dlBUTTON_CANCEL | dlBUTTON_CONTINUE, L"btnCancel"},
        {dlBUTTON_CONTINUE | dlBUTTON_IGNORE, L"btnIgnore"},
        {dlSHOW_PRINT_ICON | dlNO_BEEP, L"btnPrint"},
    };
    for (const auto& [options, name] : cases) {
        SCOPED_TRACE(options);
        Show(options, 400, 1, CloseBox);
        EXPECT_EQ(seen.focused, name);
        // The dialog both sets its active control and asks the window layer to focus the same
        // button.
        EXPECT_EQ(seen.layerFocused, name);
    }
}

TEST_F(MsgDlg, ButtonColoursPerState) {
    const TColor frm = 0x010203, secondary = 0x0A0B0C, font = 0x00FF00;
    Show(dlBUTTON_YES | dlBUTTON_NO | dlSHOW_PRINT_ICON, 500, 2,
         [&](TfrmJlMsgHTML& f) {
             // Normal and hot faces blend the secondary colour into the form colour, disabled is
             // flat in the form colour and down is flat aqua, whatever colours were passed.
             for (tk::GradientButton* b : {&f.btnYes, &f.btnNo, &f.btnPrint}) {
                 SCOPED_TRACE(b->Name());
                 EXPECT_EQ(b->normal.fromColor, secondary);
                 EXPECT_EQ(b->normal.toColor, frm);
                 EXPECT_FALSE(b->normal.balanceReversed);
                 EXPECT_EQ(b->hot.fromColor, secondary);
                 EXPECT_EQ(b->hot.toColor, frm);
                 EXPECT_TRUE(b->hot.balanceReversed);
                 EXPECT_EQ(b->disabled.fromColor, frm);
                 EXPECT_EQ(b->disabled.toColor, frm);
                 EXPECT_EQ(b->down.fromColor, clAqua);
                 EXPECT_EQ(b->down.toColor, clAqua);
                 EXPECT_EQ(std::make_pair(b->normal.borderHighlight, b->normal.borderShadow),
                           std::make_pair(clNavy, clNavy));
                 EXPECT_EQ(std::make_pair(b->hot.borderHighlight, b->hot.borderShadow), std::make_pair(clAqua, clBlue));
                 EXPECT_EQ(std::make_pair(b->down.borderHighlight, b->down.borderShadow),
                           std::make_pair(clBlue, clAqua));
                 EXPECT_EQ(std::make_pair(b->disabled.borderHighlight, b->disabled.borderShadow),
                           std::make_pair(clMaroon, clMaroon));
             }
             EXPECT_EQ(f.btnYes.Font().color, font);
             EXPECT_EQ(f.btnNo.Font().color, font);
             EXPECT_NE(f.btnPrint.Font().color, font) << "the Print button has no caption colour";
             f.Close();
         },
         true, frm, 0x445566, secondary, font);
    // The form takes the first colour and the message's background the second.
    EXPECT_EQ(seen.color, frm);
    EXPECT_EQ(seen.htmlBackground, 0x445566);
    EXPECT_EQ(seen.caption, L"Caption");
    EXPECT_EQ(seen.html, L"<font color=black>Text</font>");
}

TEST_F(MsgDlg, FixedPropertiesOfTheWindow) {
    Show(dlBUTTON_OK, 400, 1, [](TfrmJlMsgHTML& f) {
        EXPECT_EQ(f.BorderStyle(), tk::TBorderStyle::Dialog);
        EXPECT_TRUE(f.BorderIcons().systemMenu);
        EXPECT_FALSE(f.BorderIcons().minimize);
        EXPECT_FALSE(f.BorderIcons().maximize);
        EXPECT_EQ(f.msg.defaultFontName, L"Times New Roman");
        EXPECT_FALSE(f.msg.TabStop());
        struct Fixed {
            tk::GradientButton* b;
            const wchar_t* caption;
            bool isDefault, isCancel;
            int width;
        };
        const Fixed fixed[] = {
            {&f.btnOK, L"OK", true, false, 75},         {&f.btnYes, L"&Yes", false, false, 75},
            {&f.btnNo, L"&No", false, false, 75},       {&f.btnCancel, L"Cancel", false, true, 75},
            {&f.btnIgnore, L"&Ignore", false, false, 75}, {&f.btnContinue, L"Continue", true, false, 75},
            {&f.btnClose, L"Close", false, false, 75},  {&f.btnPrint, L"", true, false, 33},
        };
        for (const Fixed& x : fixed) {
            SCOPED_TRACE(x.b->Name());
            EXPECT_EQ(x.b->Caption(), x.caption);
            EXPECT_EQ(x.b->isDefault, x.isDefault);
            EXPECT_EQ(x.b->isCancel, x.isCancel);
            EXPECT_EQ(x.b->Width(), x.width);
            EXPECT_EQ(x.b->Height(), 25);
            EXPECT_EQ(x.b->Font().name, L"Tahoma");
            EXPECT_EQ(x.b->Font().height, 11);
        }
        EXPECT_TRUE(f.btnPrint.showPrinterIcon);
        f.Close();
    });
}

TEST_F(MsgDlg, BeepAndFocusBeforeOpening) {
    // Every shown message brings the application to the front, and beeps once with 0 unless
    // dlNO_BEEP is given.
    Show(dlBUTTON_OK, 400, 1, CloseBox);
    EXPECT_EQ(layer.platform.beeps, std::vector<unsigned>{0});
    EXPECT_EQ(layer.platform.broughtToFront, 1);
    Show(dlBUTTON_OK | dlNO_BEEP, 400, 1, CloseBox);
    EXPECT_EQ(layer.platform.beeps.size(), 1u);
    EXPECT_EQ(layer.platform.broughtToFront, 2);
}

TEST_F(MsgDlg, SecondMessageWhileOneIsOpenIsRefused) {
    int nested = -1;
    size_t beepsBefore = 0;
    Snapshot before, after;
    const int answer = Show(dlBUTTON_YES | dlBUTTON_NO, 500, dlBUTTON_YES, [&](TfrmJlMsgHTML& f) {
        before = Take(f);
        beepsBefore = layer.platform.beeps.size();
        // The nested call, whose default is Yes, returns 0 at once and leaves the open dialog, its
        // default in gDefaultOption, the beeps and the modal-run count as they were, writing one
        // debug line that names its caption.
        nested = JlMsgHTML(L"Other text", L"Second", 320, dlBUTTON_OK | dlBUTTON_CANCEL, dlBUTTON_YES, 0, 0, 0, 0);
        after = Take(f);
        f.Timer1.Tick();
    });
    EXPECT_EQ(nested, 0) << "the close-box answer, never a Yes";
    EXPECT_EQ(answer, dlBUTTON_YES) << "the open dialog keeps its own default";
    EXPECT_EQ(after.caption, before.caption);
    EXPECT_EQ(after.html, before.html);
    EXPECT_EQ(after.width, before.width);
    EXPECT_EQ(after.height, before.height);
    EXPECT_EQ(after.shown, before.shown);
    EXPECT_EQ(after.defaultOption, dlBUTTON_YES);
    EXPECT_EQ(layer.platform.beeps.size(), beepsBefore) << "no second beep";
    EXPECT_EQ(layer.runner.modalRuns, 1);
    EXPECT_EQ(layer.platform.debugLines,
              std::vector<std::wstring>{L"Message not shown while another is open: Second"});

    // Once the first is closed, messages show again.
    EXPECT_EQ(Show(dlBUTTON_OK, 400, 1, [](TfrmJlMsgHTML& f) { f.btnOK.Click(); }), dlBUTTON_OK);
}

TEST_F(MsgDlg, SecondMessageIsRefusedAlsoThroughABackend) {
    support::FakeMsgDlg backend;
    backend.answer = dlBUTTON_NO;
    int inner = -1;
    // The backend's whileOpen hook runs while the outer question is being shown, so the inner
    // MsgQuestion is the refused second message.
    backend.whileOpen = [&](const MsgDlgRequest&) { inner = MsgQuestion(L"again", L"Inner", 400); };
    {
        support::ScopedMsgDlg install{backend};
        EXPECT_EQ(MsgQuestion(L"first", L"Outer", 400), dlBUTTON_NO);
    }
    EXPECT_EQ(inner, 0);
}

TEST_F(MsgDlg, FailureInsideTheDialogReleasesIt) {
    layer.runner.action = [](tk::Form&) { throw EInvalidOperation(L"broken window"); };
    // The runner's exception passes out of JlMsgHTML unchanged, and frmJlMsgHTML is cleared on the
    // way.
    EXPECT_THROW(JlMsgHTML(L"x", L"c", 400, 1, 1, 0, 0, 0, 0), EInvalidOperation);
    EXPECT_EQ(frmJlMsgHTML, nullptr);
    EXPECT_EQ(Show(dlBUTTON_OK, 400, 1, [](TfrmJlMsgHTML& f) { f.btnOK.Click(); }), dlBUTTON_OK)
        << "a failed call leaves no message marked open";
}

TEST_F(MsgDlg, LayoutOverflowRaises) {
    // A window width of INT_MIN overflows the layout arithmetic, and so does a text height near
    // INT_MAX once the margins are added; both raise before any modal run.
    EXPECT_THROW(Show(dlBUTTON_OK, INT_MIN, 1, CloseBox), EIntOverflow);
    const support::ScopedMsgHtmlMeasurer hugeText{[](const tk::HtmlView&, int) { return INT_MAX - 10; }};
    EXPECT_THROW(Show(dlBUTTON_OK, 400, 1, CloseBox), EIntOverflow);
    EXPECT_EQ(layer.runner.modalRuns, 0);
}

TEST_F(MsgDlg, WithoutMeasurerTheTextStillGetsRoom) {
    // With no measurer the height still depends on the text: the short text gets more than 25, and
    // 260 characters with a line break more than twice that.
    const support::ScopedMsgHtmlMeasurer none{nullptr};
    std::vector<int> heights;
    const std::wstring texts[] = {L"Short.", std::wstring(60, L'w') + L" <br>" + std::wstring(200, L'x')};
    for (const std::wstring& text : texts) {
        layer.runner.action = [&](tk::Form&) {
            // The action reads the dialog through frmJlMsgHTML, which is set only while a call
            // runs.
            heights.push_back(frmJlMsgHTML->msg.Height());
            frmJlMsgHTML->Close();
        };
        JlMsgHTML(text, L"c", 320, dlBUTTON_OK, 1, 0, 0, 0, 0);
    }
    ASSERT_EQ(heights.size(), 2u);
    EXPECT_GT(heights[0], 15 + 10);
    EXPECT_GT(heights[1], 2 * heights[0]);
}

TEST(MsgDlgWithoutWindowLayer, AnswersTheDefaultOrAsksTheBackend) {
    // Without a runner no window is shown: the call answers its default, 2, at once, or hands the
    // request to an installed backend.
    ASSERT_EQ(tk::Application::Instance().runner, nullptr);
    EXPECT_EQ(JlMsgHTML_NoTimer(L"x", L"c", 400, 6, 2, 0, 0, 0, 0), 2);

    support::FakeMsgDlg backend;
    backend.answer = 4;
    {
        support::ScopedMsgDlg install{backend};
        EXPECT_EQ(MsgQuestionNoTimer(L"Sure?", L"Exit", 450), 4);
    }
    ASSERT_EQ(backend.shown.size(), 1u);
    // MsgQuestionNoTimer wraps the text in Globals.uHTMLfontColour and a closing font tag, and
    // asks with options 6, default 2 and no timer.
    EXPECT_EQ(backend.shown[0].msg, Globals.uHTMLfontColour + L"Sure?</font>");
    EXPECT_EQ(backend.shown[0].options, 6);
    EXPECT_EQ(backend.shown[0].defaultOption, 2);
    EXPECT_FALSE(backend.shown[0].useTimer);
}

}  // namespace
