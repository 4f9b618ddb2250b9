// The dialog "Setup Custom Stellarium Window": what Save accepts and stores, what it refuses, and
// the update banner after the menu item.
#include <array>
#include <functional>
#include <string>

#include "ConfigIniFixture.h"
#include "stellarium_process/StellariumWindowDialog.h"
#include "support/FakeFormRunner.h"
#include "toolkit/Html.h"

namespace configini_test {
namespace {

// Each row gives the five texts in the order screen, x, y, width, height, then either the values
// read or the first sentence of the refusal. The rows show the rules. Empty screen, x and y read
// 0, while empty width and height read 800 and 600. A width of 5 is raised to 600 and a height of
// 479 to 480, while a height of 9999 passes. "0012" reads as 12. A sign, a blank, a letter,
// full-width digits or 99999999999, which no int can hold, are all refused.
TEST(CustomWindowValues, EmptyTakesTheDefaultOnlyDigitsAreStoredSizesAreClamped) {
    struct Case {
        std::array<std::wstring, 5> texts;  // screen, x, y, width, height
        bool ok;
        TCustomWindowValues values;
        const wchar_t* error;
    } cases[] = {
        {{L"1", L"10", L"20", L"1024", L"768"}, true, {1, 10, 20, 1024, 768}, L""},
        {{L"", L"", L"", L"", L""}, true, {0, 0, 0, 800, 600}, L""},
        {{L"0", L"0", L"0", L"5", L"9999"}, true, {0, 0, 0, 600, 9999}, L""},
        {{L"0", L"0", L"0", L"1280", L"479"}, true, {0, 0, 0, 1280, 480}, L""},
        {{L"0", L"0012", L"0", L"600", L"480"}, true, {0, 12, 0, 600, 480}, L""},
        {{L"0", L"-5", L"0", L"800", L"600"}, false, {}, L"\"-5\" is not a valid X position."},
        {{L"0", L"0", L"1 0", L"800", L"600"}, false, {}, L"\"1 0\" is not a valid Y position."},
        {{L"a", L"0", L"0", L"800", L"600"}, false, {}, L"\"a\" is not a valid screen number."},
        {{L"0", L"0", L"0", L"99999999999", L"600"}, false, {}, L"\"99999999999\" is not a valid width."},
        {{L"0", L"0", L"0", L"800", L"６００"}, false, {}, L"\"６００\" is not a valid height."},
    };
    for (const auto& c : cases) {
        // Every field starts at 7 so that a refused row can prove the reader wrote no field, not
        // even the ones before the bad text.
        TCustomWindowValues v{7, 7, 7, 7, 7};
        std::wstring error;
        ASSERT_EQ(ReadCustomWindowValues(c.texts, v, error), c.ok) << c.texts[1] << c.texts[3];
        if (c.ok) {
            EXPECT_EQ((std::array<int, 5>{v.screen, v.x, v.y, v.w, v.h}),
                      (std::array<int, 5>{c.values.screen, c.values.x, c.values.y, c.values.w, c.values.h}));
        } else {
            // Each refusal is the field's own sentence plus a fixed tail, joined by an HTML line
            // break because the message is shown as HTML.
            EXPECT_EQ(error, std::wstring(c.error) + L" Please enter digits only.<br>Nothing has been saved.");
            EXPECT_EQ((std::array<int, 5>{v.screen, v.x, v.y, v.w, v.h}), (std::array<int, 5>{7, 7, 7, 7, 7}))
                << "nothing half read";
        }
    }
}

// Before each test the size text "1024x768" at list index 3 and the geometry 1, 10, 20, 1000, 700
// are stored. These are what the dialog must show, and what a refused or cancelled save must leave
// behind.
class GeometryDialogTest : public ConfigIniTest {
protected:
    void SetUp() override {
        ConfigIniTest::SetUp();
        Globals.uStellariumCustom_WinSize = L"1024x768";
        Globals.uWindowSizeIndex = 3;
        Globals.uStellariumCustom_screen = 1;
        Globals.uStellariumCustom_x = 10;
        Globals.uStellariumCustom_y = 20;
        Globals.uStellariumCustom_w = 1000;
        Globals.uStellariumCustom_h = 700;
    }
    // Runs the menu item with one scripted action on the shown dialog.
    void Run(TformMain& f, std::function<void(TfrmSetupCustomStellariumWindow&)> action) {
        // The fake runner hands the shown form to this action instead of running a modal loop. The
        // cast holds because this menu item shows only the setup dialog.
        runner.action = [action](tk::Form& d) { action(static_cast<TfrmSetupCustomStellariumWindow&>(d)); };
        f.mnuSetupStellariumWindowSizeLocation.Click();
        // This is checked after every run, whether the dialog was saved, cancelled or kept open by
        // a refusal.
        EXPECT_EQ(frmSetupCustomStellariumWindow, nullptr) << "released";
    }
    std::array<int, 5> Stored() const {
        return {Globals.uStellariumCustom_screen, Globals.uStellariumCustom_x, Globals.uStellariumCustom_y,
                Globals.uStellariumCustom_w, Globals.uStellariumCustom_h};
    }
    support::FakeFormRunner runner;

private:
    // It is declared after runner, so it is built after it and destroyed before it, and the runner
    // outlives its installation.
    support::ScopedFormRunner installRunner_{runner};
};

TEST_F(GeometryDialogTest, ShowFillsTheStoredValuesAndSaveStoresTheNewOnes) {
    TformMain& f = MakeWindow();
    Run(f, [](TfrmSetupCustomStellariumWindow& d) {
        EXPECT_EQ(d.Caption(), L"Setup Custom Stellarium Window");
        EXPECT_EQ(d.ClientWidth(), 519);
        EXPECT_EQ(d.ClientHeight(), 344);
        EXPECT_EQ(d.lisWindowSize.Text(), L"1024x768");
        EXPECT_EQ((std::array<std::wstring, 5>{d.edtScreen_num.Text(), d.edtScreen_x.Text(), d.edtScreen_y.Text(),
                                               d.edtScreen_w.Text(), d.edtScreen_h.Text()}),
                  (std::array<std::wstring, 5>{L"1", L"10", L"20", L"1000", L"700"}));
        // onKeyPress takes the key by reference and returns false for a refused key, so a letter
        // never reaches X by typing. Only pasted text gets as far as Save's digit check.
        wchar_t typed = L'a';
        EXPECT_FALSE(d.edtScreen_x.onKeyPress(typed)) << "typing takes digits only";
        d.lisWindowSize.UserSelect(0);
        // Traced: screen, x and y stay 1, 10, 20; the empty width becomes 800; the height of 300
        // is raised to 480. That gives the stored row below. List item 0 stores index 0 and the
        // text "maximized".
        d.edtScreen_w.SetText(L"");
        d.edtScreen_h.SetText(L"300");
        d.btnSave.Click();
    });
    EXPECT_EQ(Stored(), (std::array<int, 5>{1, 10, 20, 800, 480}));
    EXPECT_EQ(Globals.uWindowSizeIndex, 0);
    EXPECT_EQ(Globals.uStellariumCustom_WinSize, L"maximized");
    EXPECT_TRUE(f.labUpdateStellariumNeeded.Visible());
}

// The refusal is an HTML message: pasted text shows in it as the text it is.
TEST(CustomWindowValues, PastedMarkupIsShownAsItsText) {
    // Each text holds a tag, an entity or a break. Read back as plain text, the message must show
    // it unchanged, so the pasted text is escaped before it enters the HTML, and only the
    // message's own break becomes CR LF.
    for (const std::wstring pasted : {L"<b>5</b>", L"800&nbsp;", L"1<br>2", L"&lt;3"}) {
        TCustomWindowValues v;
        std::wstring error;
        ASSERT_FALSE(ReadCustomWindowValues({L"0", pasted, L"0", L"800", L"600"}, v, error)) << pasted;
        EXPECT_EQ(tk::HtmlToPlainText(error),
                  L"\"" + pasted + L"\" is not a valid X position. Please enter digits only.\r\nNothing has been saved.");
    }
}

TEST_F(GeometryDialogTest, ABadValueStoresNothingAndKeepsTheDialogOpen) {
    TformMain& f = MakeWindow();
    Run(f, [](TfrmSetupCustomStellariumWindow& d) {
        // The size choice and the valid new X are dropped along with the bad height, because Save
        // stores all or nothing.
        d.lisWindowSize.UserSelect(7);
        d.edtScreen_x.SetText(L"55");
        d.edtScreen_h.SetText(L"7x0");  // pasted
        d.btnSave.Click();
        // A ModalResult of 0 means Save did not close the dialog, so the user can correct the
        // value.
        EXPECT_EQ(d.ModalResult(), 0) << "still open";
    });
    EXPECT_EQ(Stored(), (std::array<int, 5>{1, 10, 20, 1000, 700}));
    EXPECT_EQ(Globals.uStellariumCustom_WinSize, L"1024x768");
    EXPECT_FALSE(f.labUpdateStellariumNeeded.Visible());
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].caption, L"Setup Custom Stellarium Window");
    EXPECT_EQ(messages.shown[0].msg,
              L"<Font Color=Black>\"7x0\" is not a valid height. Please enter digits only.<br>Nothing has been "
              L"saved.</font>");
}

TEST_F(GeometryDialogTest, CancelStoresNothingAndNoChoiceKeepsTheStoredOne) {
    TformMain& f = MakeWindow();
    Run(f, [](TfrmSetupCustomStellariumWindow& d) {
        d.edtScreen_w.SetText(L"1600");
        d.btnCancel.Click();
    });
    EXPECT_EQ(Stored(), (std::array<int, 5>{1, 10, 20, 1000, 700}));
    EXPECT_FALSE(f.labUpdateStellariumNeeded.Visible());

    // Index 12 has no list item, so the dialog selects nothing (ItemIndex -1). A Save without a
    // selection keeps both the stored index and the size text.
    Globals.uWindowSizeIndex = 12;
    Run(f, [](TfrmSetupCustomStellariumWindow& d) {
        EXPECT_EQ(d.lisWindowSize.ItemIndex(), -1);
        d.btnSave.Click();
    });
    EXPECT_EQ(Globals.uWindowSizeIndex, 12);
    EXPECT_EQ(Globals.uStellariumCustom_WinSize, L"1024x768");
    EXPECT_TRUE(f.labUpdateStellariumNeeded.Visible()) << "Save with unchanged values still asks for the update";

    // With the hide-update item checked, a save leaves the banner hidden.
    f.labUpdateStellariumNeeded.SetVisible(false);
    f.mnuHideUpdateMessage.SetChecked(true);
    Run(f, [](TfrmSetupCustomStellariumWindow& d) { d.btnSave.Click(); });
    EXPECT_FALSE(f.labUpdateStellariumNeeded.Visible());
}

}  // namespace
}  // namespace configini_test
