// The numeric input dialogs run headless: layout, bounds, the value message, parsing and keys.
#include <gtest/gtest.h>

#include "dialogs/DialogPlacement.h"
#include "dialogs/NumberEntryDialog.h"
#include "support/DialogsLayer.h"
#include "support/FakeFormRunner.h"
#include "support/FakeMsgDlg.h"
#include "support/FakePlatform.h"

namespace {

// Stands in for text measuring: every prompt measures 200 pixels wide, which fixes the positions
// checked in the layout test.
int PromptOf200(const std::wstring&, const tk::TFont&) {
    return 200;
}

// Each test gets a headless window layer, a FakeMsgDlg that records value-error messages instead
// of showing them, and the 200-pixel prompt measurer; installMessages is declared after messages
// because it binds to it, and members are built in declaration order.
class GetInputTest : public ::testing::Test {
protected:
    // Runs the real dialog: types each text in turn into the entry and presses OK after each.
    int AskReal(const std::vector<std::wstring>& typed, long double& result, int decimals = 1) {
        layer.runner.action = [typed](tk::Form& f) {
            auto& d = static_cast<TfrmJlGetInput&>(f);
            for (const std::wstring& t : typed) {
                // A nonzero modal result means an earlier OK was accepted and the dialog is
                // closing, so the remaining texts are not typed.
                if (d.ModalResult() != 0) break;
                d.realResponse.SetText(t);
                d.btnOK.Click();
            }
        };
        // Bounds are 0.5 to 2 with 1.0 shown at the opening; the call answers 1 for an accepted
        // value and 2 when the action leaves the dialog open after a refusal, and clRed, the third
        // colour, becomes the error box's button font.
        return JlGetExtended(L"Poll rate (seconds):", L"Set Poll Rate", 0.5L, 1.0L, 2.0L, result, decimals, clBlack,
                             clBlack, clRed, clWhite, clBlack);
    }

    support::HeadlessWindowLayer layer;
    support::FakeMsgDlg messages;
    support::ScopedMsgDlg installMessages{messages};

private:
    support::ScopedTextWidthMeasure promptWidth_{&PromptOf200};
};

TEST_F(GetInputTest, LayoutFollowsThePromptInBothDialogs) {
    for (int kind : {GET_INTEGER, GET_DOUBLE}) {
        TRect entry{}, ok{}, cancel{};
        int width = 0;
        layer.runner.action = [&](tk::Form& f) {
            auto& d = static_cast<TfrmJlGetInput&>(f);
            // Response() gives whichever entry the call uses, so one lambda measures both kinds.
            const tk::Edit& e = d.Response();
            entry = {e.Left(), e.Top(), 0, 0};
            ok = {d.btnOK.Left(), d.btnOK.Top(), 0, 0};
            cancel = {d.btnCancel.Left(), d.btnCancel.Top(), 0, 0};
            width = d.Width();
            EXPECT_FALSE((kind == GET_INTEGER ? d.realResponse : d.intResponse).Visible());
            d.btnCancel.Click();
        };
        if (kind == GET_INTEGER) {
            int v = 0;
            JlGetInteger(L"Timeout", L"Seconds:", 3, 5, 100, v, clBlack, clBlack, clRed, clWhite, clBlack);
        } else {
            long double v = 0;
            JlGetExtended(L"Seconds:", L"Poll", 0.5L, 1, 2, v, 1, clBlack, clBlack, clRed, clWhite, clBlack);
        }
        // With the 200-pixel prompt both dialogs come out 335 wide with the same positions,
        // whichever entry they use.
        EXPECT_EQ(width, 335) << kind;
        EXPECT_EQ(entry.left, 230);
        EXPECT_EQ(entry.top, 18);
        EXPECT_EQ(ok.left, 230);
        EXPECT_EQ(ok.top, 53);
        EXPECT_EQ(cancel.left, 151);
        EXPECT_EQ(cancel.top, 53);
        EXPECT_EQ(frmJlGetInput, nullptr) << "the window exists only during a call";
    }
}

// The value is rounded to the decimals before the bounds are tested: with one decimal 2.04 becomes
// 2.0 and passes the maximum 2, while 2.06 becomes 2.1 and fails; 0.46 becomes 0.5 and passes,
// 0.44 becomes 0.4 and fails.
TEST_F(GetInputTest, RealBoundsAreTestedAtTheEntrysDecimalsAndTheAcceptedValueIsRounded) {
    const struct {
        const wchar_t* typed;
        bool accepted;
        double result;
    } cases[] = {
        {L"2.04", true, 2.0}, {L"2.06", false, 0}, {L"0.46", true, 0.5}, {L"0.44", false, 0},
        {L"0.5", true, 0.5},  {L"2", true, 2.0},   {L"1.25", true, 1.3},
        // Anything that is not a number in range is out of range, never an error.
        {L"", false, 0}, {L"abc", false, 0}, {L"1.2.3", false, 0}, {L"99999999999999999999", false, 0},
        // A comma is no decimal point: "0,2" is not 2 (in range) but no number at all.
        {L"0,2", false, 0}, {L"1,5", false, 0}, {L"2,", false, 0},
    };
    for (const auto& c : cases) {
        // Cleared per case so that each refusal must add exactly one message.
        messages.shown.clear();
        long double result = -1;
        const int answer = AskReal({c.typed}, result);
        EXPECT_EQ(answer, c.accepted ? 1 : 2) << c.typed;
        if (c.accepted) {
            EXPECT_DOUBLE_EQ(static_cast<double>(result), c.result) << c.typed;
            EXPECT_TRUE(messages.shown.empty()) << c.typed;
        } else {
            ASSERT_EQ(messages.shown.size(), 1u) << c.typed;
            EXPECT_EQ(messages.shown[0].msg, L"<font color=red>Value must be between 0.5 and 2 inclusive.</font>");
            EXPECT_EQ(messages.shown[0].caption, L"Value Error");
            EXPECT_EQ(messages.shown[0].options, dlBUTTON_CONTINUE);
            EXPECT_EQ(messages.shown[0].btnFont, clRed);
        }
    }
}

// After a refusal the modal result stays 0 and the focus is sent back to the entry, so a second OK
// with a valid text ends the call.
TEST_F(GetInputTest, ARejectedValueKeepsTheDialogOpenWithTheFocusInTheEntry) {
    long double result = 0;
    layer.runner.action = [&](tk::Form& f) {
        auto& d = static_cast<TfrmJlGetInput&>(f);
        d.realResponse.SetText(L"5");
        d.btnOK.Click();
        EXPECT_EQ(d.ModalResult(), 0);
        EXPECT_EQ(layer.runner.focused, &d.realResponse);
        d.realResponse.SetText(L"1.5");
        d.btnOK.Click();
    };
    EXPECT_EQ(JlGetExtended(L"p", L"c", 0.5L, 1, 2, result, 1, 0, 0, 0, 0, 0), 1);
    EXPECT_DOUBLE_EQ(static_cast<double>(result), 1.5);
}

// Bounds are 3 to 100 with 5 as the start value; the result is written even when the call answers
// 2, holding the typed number, or 5 when the text is empty or too big for an int.
TEST_F(GetInputTest, IntegerBoundsAreInclusiveAndCancelStillWritesTheValue) {
    const struct {
        const wchar_t* typed;
        int answer;
        int result;
    } cases[] = {{L"3", 1, 3}, {L"100", 1, 100}, {L"2", 2, 2}, {L"101", 2, 101}, {L"", 2, 5}, {L"9999999999", 2, 5}};
    for (const auto& c : cases) {
        int result = -1;
        layer.runner.action = [&](tk::Form& f) {
            auto& d = static_cast<TfrmJlGetInput&>(f);
            EXPECT_EQ(layer.runner.focused, &d.intResponse) << "the whole number is typed over";
            d.intResponse.SetText(c.typed);
            d.btnOK.Click();
            // A refused OK leaves the modal result 0, so Cancel is pressed to end the dialog.
            if (d.ModalResult() == 0) d.btnCancel.Click();
        };
        EXPECT_EQ(JlGetInteger(L"T", L"P", 3, 5, 100, result, 0, 0, 0, 0, 0), c.answer) << c.typed;
        EXPECT_EQ(result, c.result) << c.typed;
    }
    // Messages are not cleared between cases, so this checks the last refusal's message.
    EXPECT_EQ(messages.shown.back().msg, L"<font color=red>Value must be between 3 and 100 inclusive.</font>");
}

TEST_F(GetInputTest, WithACommaDecimalTheRealDialogReadsShowsAndReportsNumbersThatWay) {
    // NumberFormat takes the decimal separator first and the thousands separator second, so here
    // 0,5 is a half and a point groups thousands.
    layer.platform.numberFormat = tk::NumberFormat{L',', L'.'};
    const struct {
        const wchar_t* typed;
        bool accepted;
        double result;
    } cases[] = {
        {L"0,5", true, 0.5}, {L"1,25", true, 1.3}, {L"2", true, 2.0}, {L"2,06", false, 0},
        // The point is the thousands separator there: "0.5" is no number.
        {L"0.5", false, 0},  {L"1.5", false, 0},
    };
    for (const auto& c : cases) {
        messages.shown.clear();
        long double result = -1;
        EXPECT_EQ(AskReal({c.typed}, result), c.accepted ? 1 : 2) << c.typed;
        if (c.accepted) {
            EXPECT_DOUBLE_EQ(static_cast<double>(result), c.result) << c.typed;
        } else {
            ASSERT_EQ(messages.shown.size(), 1u) << c.typed;
            EXPECT_EQ(messages.shown[0].msg, L"<font color=red>Value must be between 0,5 and 2 inclusive.</font>");
        }
    }
    // The value shown at the opening is written that way, and read back as it is shown.
    std::wstring shown;
    layer.runner.action = [&](tk::Form& f) {
        auto& d = static_cast<TfrmJlGetInput&>(f);
        shown = d.realResponse.Text();
        d.btnOK.Click();
    };
    long double result = 0;
    EXPECT_EQ(JlGetExtended(L"p", L"c", 0.5L, 1.5L, 2.0L, result, 1, 0, 0, 0, 0, 0), 1);
    EXPECT_EQ(shown, L"1,5");
    EXPECT_DOUBLE_EQ(static_cast<double>(result), 1.5);

    // Typed: the locale's two separators pass the entry's filter, other marks do not.
    TfrmJlGetInput d;
    for (wchar_t key : {L',', L'.', L'7'}) EXPECT_TRUE(d.realResponseKeyPress(key)) << int(key);
    layer.platform.numberFormat = tk::NumberFormat{L',', L' '};
    for (wchar_t key : {L',', L' '}) EXPECT_TRUE(d.realResponseKeyPress(key)) << int(key);
    wchar_t point = L'.';
    EXPECT_FALSE(d.realResponseKeyPress(point));
}

TEST_F(GetInputTest, IntegerEntryTakesDigitsAndBackspaceOnlyButNeverHoldsBackEnterOrEsc) {
    TfrmJlGetInput d;
    // Digits, backspace, Enter and Esc pass; each of the four refused keys beeps once with the
    // value 16.
    for (wchar_t key : {L'0', L'9', L'\b', L'\r', wchar_t(27)}) EXPECT_TRUE(d.intResponseKeyPress(key)) << int(key);
    for (wchar_t key : {L'a', L'-', L'.', L' '}) EXPECT_FALSE(d.intResponseKeyPress(key)) << int(key);
    EXPECT_EQ(layer.platform.beeps, (std::vector<unsigned>{16, 16, 16, 16}));
}

// The decimals are checked before the form is created, so the runner never starts a modal run.
TEST_F(GetInputTest, NegativeDecimalsRaiseBeforeAnyDialog) {
    long double r = 0;
    EXPECT_THROW(JlGetExtended(L"p", L"c", 0, 0, 1, r, -1, 0, 0, 0, 0, 0), ERangeError);
    EXPECT_EQ(layer.runner.modalRuns, 0);
}

TEST(GetInputText, RounderAndTheRealEntrysFormat) {
    EXPECT_DOUBLE_EQ(Rounder(2.04L, 1), 2.0);
    EXPECT_DOUBLE_EQ(Rounder(2.05L, 1), 2.1);
    EXPECT_DOUBLE_EQ(Rounder(1.005L, 0), 1.0);
    EXPECT_DOUBLE_EQ(Rounder(0.125L, 2), 0.13);
    EXPECT_EQ(FormatRealEntry(0.5L), L"0.5");
    EXPECT_EQ(FormatRealEntry(2.0L), L"2");
    EXPECT_EQ(FormatRealEntry(1.234L), L"1.234");
    EXPECT_EQ(FormatRealEntry(1234567.25L), L"1,234,567.25");
    EXPECT_EQ(FormatRealEntry(1.123456L), L"1.1235");
}

// Commas must split the integer part into groups of three after a first group of one to three
// digits: 1,234,567 reads, but 12,34, 1,2345, 1234,567 and ,234 do not; a trailing point,
// surrounding blanks and a leading minus are allowed.
TEST(GetInputText, ARealEntrysCommaIsOnlyAThousandsSeparator) {
    const struct {
        const wchar_t* text;
        bool number;
        double value;
    } cases[] = {
        {L"1,234.5", true, 1234.5},   {L"1,234,567", true, 1234567}, {L"-12,345.25", true, -12345.25},
        {L"999,999.", true, 999999},  {L" 1,000 ", true, 1000},      {L"0,2", false, 0},
        {L"1,5", false, 0},           {L"12,34", false, 0},          {L"1,2345", false, 0},
        {L"1234,567", false, 0},      {L"1,,234", false, 0},         {L",234", false, 0},
        {L"1,", false, 0},            {L"1,234,5", false, 0},        {L"1,23.4", false, 0},
        {L"1.234,5", false, 0},       {L"-,5", false, 0},
    };
    for (const auto& c : cases) {
        long double v = -1;
        EXPECT_EQ(ParseRealEntry(c.text, v), c.number) << c.text;
        if (c.number) {
            EXPECT_DOUBLE_EQ(static_cast<double>(v), c.value) << c.text;
        }
    }
    // What the entry shows, it reads back.
    long double v = 0;
    EXPECT_TRUE(ParseRealEntry(FormatRealEntry(1234567.25L), v));
    EXPECT_DOUBLE_EQ(static_cast<double>(v), 1234567.25);
}

// ScopedPlatform makes the fake the source of separators for these calls; a thousands separator of
// 0 allows no grouping, so 1.000 is refused there while 1000,5 reads.
TEST(GetInputText, NumbersAreReadAndWrittenWithTheUsersSeparators) {
    support::FakePlatform platform;
    support::ScopedPlatform use(platform);
    const struct {
        tk::NumberFormat format;
        const wchar_t* text;
        bool number;
        double value;
    } cases[] = {
        {{L',', L'.'}, L"0,5", true, 0.5},       {{L',', L'.'}, L"1.000", true, 1000},
        {{L',', L'.'}, L"1.234,5", true, 1234.5}, {{L',', L'.'}, L" 12.345.678 ", true, 12345678},
        {{L',', L'.'}, L"-2,25", true, -2.25},    {{L',', L'.'}, L"1.5", false, 0},
        {{L',', L'.'}, L"1,234.5", false, 0},     {{L',', L'.'}, L"1,2,3", false, 0},
        {{L',', L' '}, L"1 000,5", true, 1000.5}, {{L',', L' '}, L"1.5", false, 0},
        {{L',', 0}, L"1000,5", true, 1000.5},     {{L',', 0}, L"1.000", false, 0},
        {{L'.', L'\''}, L"1'000.5", true, 1000.5}, {{L'.', L','}, L"1,000.5", true, 1000.5},
    };
    for (const auto& c : cases) {
        platform.numberFormat = c.format;
        long double v = -1;
        EXPECT_EQ(ParseRealEntry(c.text, v), c.number) << c.text;
        if (c.number) {
            EXPECT_DOUBLE_EQ(static_cast<double>(v), c.value) << c.text;
        }
    }

    platform.numberFormat = {L',', L'.'};
    EXPECT_EQ(FormatRealEntry(1234567.25L), L"1.234.567,25");
    EXPECT_EQ(FormatRealEntry(0.5L), L"0,5");
    // GeneralNumberText uses the platform's decimal separator as well, and writes 2 with no
    // decimals.
    EXPECT_EQ(GeneralNumberText(0.5), L"0,5");
    EXPECT_EQ(GeneralNumberText(2), L"2");
    platform.numberFormat = {L',', 0};
    // With no thousands separator the entry writes no groups.
    EXPECT_EQ(FormatRealEntry(1234567.25L), L"1234567,25");
}

}  // namespace
