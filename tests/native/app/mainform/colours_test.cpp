// Colour schemes, the contrast colour, the message font tag and the text weight.
#include "MainFormFixture.h"
#include "app/Main.h"
#include "dialogs/DialogColours.h"
#include "toolkit/ColourContrast.h"
#include "toolkit/Exceptions.h"

namespace mainform_test {
namespace {

// InvertColor sums the three 8-bit channels: up to 384 gives white and above gives black. For
// example, 0x0082FF is 255 + 130 + 0 = 385, so it gives black.
TEST(InvertColor, WhiteUpToASumOf384ThenBlack) {
    const std::vector<std::pair<TColor, TColor>> cases = {
        {0x808080, clWhite},  // 128 * 3 = 384
        {0x818080, clBlack},  // 385
        {0x0082FF, clBlack},  // 255 + 130 = 385
        {0x0081FF, clWhite},  // 384
        {clWhite, clBlack},
        {0, clWhite},
        {1, clWhite},
        {0xFFFF00, clBlack},
    };
    for (const auto& [colour, contrast] : cases) EXPECT_EQ(InvertColor(colour), contrast) << std::hex << colour;
    // A system colour and -1 throw ERangeError instead of yielding a contrast colour.
    EXPECT_THROW(InvertColor(clWindowText), ERangeError);
    EXPECT_THROW(InvertColor(-1), ERangeError);
}

// The tag names black, red and white as before and any other colour by its value; a colour with
// less than 3:1 contrast of luminance to the message's background gives way to black or white,
// whichever reads better on it.
TEST(SetHTMLFontColourStr, ReadableOnTheMessagesBackground) {
    struct Case {
        TColor font, background;
        std::wstring tag;
    };
    // TColor keeps red in the low byte, so the tag swaps the bytes into #RRGGBB: 0x123456 is shown
    // as #563412.
    const std::vector<Case> cases = {
        // The presets: black text on the start-up white, red on black, the default white on 1.
        {clBlack, clWhite, L"<font color=black>"},
        {clRed, clBlack, L"<font color=red>"},
        {clWhite, 1, L"<font color=white>"},
        {clBlue, clWhite, L"<font color=#0000FF>"},      // the value as #RRGGBB
        {0x00FF00, clBlack, L"<font color=#00FF00>"},
        {0x123456, clWhite, L"<font color=#563412>"},
        {0x008000, clWhite, L"<font color=#008000>"},    // green on white: 5.1 to 1
        {0x0080FF, clBlack, L"<font color=#FF8000>"},    // orange on black: 8.3 to 1
        {clGray, clWhite, L"<font color=#808080>"},      // 3.9 to 1
        {clWhite, clWhite, L"<font color=black>"},       // unreadable: the contrast of the background
        {0xF0F0F0, clWhite, L"<font color=black>"},
        {0x00FFFF, clWhite, L"<font color=black>"},      // yellow on white: 1.1 to 1
        {0x00FF00, clWhite, L"<font color=black>"},      // lime
        {clAqua, clWhite, L"<font color=black>"},
        {0xC0C0C0, clWhite, L"<font color=black>"},      // silver
        {0xD3D3D3, clWhite, L"<font color=black>"},      // light grey
        {clBlue, clBlack, L"<font color=white>"},        // 2.4 to 1
        {clNavy, clBlack, L"<font color=white>"},
        {clBlue, 1, L"<font color=white>"},              // on the default background
        {clBlack, clBlack, L"<font color=white>"},
        {0x202020, 1, L"<font color=white>"},
        {clRed, clBlue, L"<font color=white>"},          // 2.1 to 1
        // Backgrounds whose sum of channels calls for white, on which white does not read either.
        {0x00FFFF, 0x00FF00, L"<font color=black>"},     // yellow on lime: white would be 1.4 to 1
        {clWhite, 0x00C000, L"<font color=black>"},      // white on green: 2.5 to 1
        {clWhite, 0x0080FF, L"<font color=black>"},      // white on orange: 2.5 to 1
        {0x00A000, 0x00B0B0, L"<font color=black>"},     // green on olive: white would be 2.3 to 1
        {clWindowText, 1, L"<font color=white>"},        // a system colour shows white, as ever
        {clWindowText, clWhite, L"<font color=black>"},
        {clBlue, clBtnFace, L"<font color=#0000FF>"},    // a system background is not compared
    };
    for (const Case& c : cases)
        EXPECT_EQ(SetHTMLFontColourStr(c.font, c.background), c.tag) << std::hex << c.font << " on " << c.background;
}

// Whatever the background, the colour that replaces text that does not read on it does read:
// black or white, whichever contrasts more, never under 4.5 to 1.
TEST(SetHTMLFontColourStr, TheReplacementReadsOnEveryBackground) {
    int unreadable = 0;
    TColor first = -1;
    // Each channel steps 0, 15, ..., 255, which is 18 values, so 18 cubed gives 5832 backgrounds.
    for (int r = 0; r < 256; r += 15)
        for (int g = 0; g < 256; g += 15)
            for (int b = 0; b < 256; b += 15) {
                // Red goes in the low byte and blue in the high byte, so r = 255 with g = b = 0
                // gives 0x0000FF, which is red.
                const TColor background = r | g << 8 | b << 16;
                // Text in the background's own colour never reads on it.
                const std::wstring tag = SetHTMLFontColourStr(background, background);
                // Text in its own background colour must be replaced, so only the black or white
                // tag can pass here.
                ASSERT_TRUE(tag == L"<font color=black>" || tag == L"<font color=white>")
                    << std::hex << background;
                const TColor shown = tag == L"<font color=black>" ? clBlack : clWhite;
                // The post-increment compares the old count, so only the first failing background
                // is kept in first, while every failure is still counted.
                if (tk::ContrastRatio(shown, background) < 4.5 && unreadable++ == 0) first = background;
            }
    EXPECT_EQ(unreadable, 0) << "replacements that do not read, the first on " << std::hex << first;
}

// A custom scheme of blue text on white: the messages show the text in blue, not white on white.
TEST_F(MainFormTest, MessagesOfACustomSchemeAreReadable) {
    // The messages' background here is the custom background, white, so the tag is judged against
    // white.
    TformMain& f = Make();
    Globals.uCustomPanelColour = clWhite;
    Globals.uCustomBackgroundColour = clWhite;
    Globals.uCustomFontColour = clBlue;
    // Applying the custom scheme recomputes the message tag from the stored custom font colour.
    f.mnuUseCustomColoursClick();
    EXPECT_EQ(Globals.uHTMLfontColour, L"<font color=#0000FF>");
    // Near-white grey and yellow fall under 3:1 on white and give way to black.
    for (TColor light : {0xF8F8F8, 0x00FFFF}) {
        Globals.uCustomFontColour = light;
        f.mnuUseCustomColoursClick();
        EXPECT_EQ(Globals.uHTMLfontColour, L"<font color=black>") << std::hex << light;
    }
}

// Counts the repaints asked of the whole menu (not of single items).
class MenuRefreshCounter : public tk::MenuItem::Peer {
public:
    // Only the whole menu's address is kept, to compare against in MenuChanged.
    explicit MenuRefreshCounter(const tk::MenuItem& menu) : menu_(menu) {}
    int changes = 0;
    // Changes reported for single items pass other addresses and are not counted.
    void MenuChanged(tk::MenuItem& item) override {
        if (&item == &menu_) ++changes;
    }

private:
    const tk::MenuItem& menu_;
};

// In the default case the custom colours stay untouched; custom takes 0x22 and 0x33 as current and
// gives the start group's caption the panel colour 0x11; black and red overwrite all three custom
// colours, with 255 being red in this byte order.
TEST_F(MainFormTest, SchemeCommandsSetMarksVariablesAndTheWindow) {
    struct Case {
        const char* name;
        void (TformMain::*command)();
        bool defaultMarked;
        TColor currentBackground, currentFont;
        TColor customPanel, customBackground, customFont;
        TColor groupStartCaption;
        std::wstring tag;
    };
    const std::vector<Case> cases = {
        {"default", &TformMain::mnuUseDefaultColoursClick, true, 1, clWhite, 0x11, 0x22, 0x33, clWindowText,
         L"<font color=white>"},
        {"custom", &TformMain::mnuUseCustomColoursClick, false, 0x22, 0x33, 0x11, 0x22, 0x33, 0x11,
         L"<font color=white>"},
        {"black and red", &TformMain::mnuSetCustomColoursToBlackAndRedClick, false, 0, 255, 255, 0, 255, 255,
         L"<font color=red>"},
    };
    // Each case gets a fresh form and fresh custom colours, so no case sees what an earlier
    // command changed.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TformMain& f = Make();
        MenuRefreshCounter refreshes(f.MainMenu1);
        // The counter is attached before the command runs, so the repaints the command asks for
        // are counted.
        f.MainMenu1.SetPeer(&refreshes);
        Globals.uCustomPanelColour = 0x11;
        Globals.uCustomBackgroundColour = 0x22;
        Globals.uCustomFontColour = 0x33;
        // Both marks are set to the opposite of the expected result, so the checks below prove
        // that the command set each of them.
        f.mnuUseDefaultColours.SetChecked(!c.defaultMarked);
        f.mnuUseCustomColours.SetChecked(c.defaultMarked);

        (f.*c.command)();

        EXPECT_EQ(f.mnuUseDefaultColours.Checked(), c.defaultMarked);
        EXPECT_EQ(f.mnuUseCustomColours.Checked(), !c.defaultMarked);
        EXPECT_EQ(Globals.uCurrentBackgroundColour, c.currentBackground);
        EXPECT_EQ(Globals.uCurrentFontColour, c.currentFont);
        EXPECT_EQ(Globals.uCustomPanelColour, c.customPanel);
        EXPECT_EQ(Globals.uCustomBackgroundColour, c.customBackground);
        EXPECT_EQ(Globals.uCustomFontColour, c.customFont);
        EXPECT_EQ(Globals.uHTMLfontColour, c.tag);
        EXPECT_EQ(f.Color(), c.currentBackground);
        EXPECT_EQ(f.Font().color, c.currentFont);
        EXPECT_EQ(f.grpStartStellarium.Font().color, c.groupStartCaption);
        EXPECT_EQ(f.grpAscom.Font().color, c.currentFont);
        EXPECT_GT(refreshes.changes, 0) << "the menu is repainted in the new colours";
        // The peer is detached before the form is reset, and before the local counter goes out of
        // scope at the end of the iteration.
        f.MainMenu1.SetPeer(nullptr);
        form.reset();
    }
}

// From what is checked, SetColors takes the start group's caption colour first, then the controls'
// background, then their font.
TEST_F(MainFormTest, SetColorsReachesEveryListedControlAndThoseThatFollowTheWindow) {
    TformMain& f = Make();
    f.SetColors(0x0A0B0C, 0x010203, 0x040506);
    std::vector<const tk::Control*> listed = {&f.edtMountID, &f.cbConnect, &f.rbJ2000, &f.rbJNOW, &f.btnSelectMount,
                                              &f.btnStartStellarium, &f.labTelecopeLabel, &f.labHost,
                                              &f.edtTelescopeLabel, &f.btnSetupStellarium, &f.edtHost,
                                              &f.esbarGeneralInfo, &f.esbarServerSlew, &f.esbarServerSync,
                                              &f.esbarServerCancel, &f.esbarScope, &f.btnAckOpeningMsg,
                                              &f.cbDontShowThisMessageAgain};
    // The port and key controls of the three servers join the list; each takes both the background
    // and the font.
    for (const tk::Control* c : std::initializer_list<const tk::Control*>{
             &f.labSlewPortNumber, &f.editPortSlew, &f.cmbSlewPrimaryKey, &f.cmbSlewAltKey, &f.cbUseSlewPrimaryKey,
             &f.cbUseSlewAltKey, &f.labSyncPortNumber, &f.editPortSync, &f.cmbSyncPrimaryKey, &f.cmbSyncAltKey,
             &f.cbUseSyncPrimaryKey, &f.cbUseSyncAltKey, &f.labCancelPortNumber, &f.editPortCancel,
             &f.cmbCancelPrimaryKey, &f.cmbCancelAltKey, &f.cbUseCancelPrimaryKey, &f.cbUseCancelAltKey})
        listed.push_back(c);
    for (const tk::Control* c : listed) {
        EXPECT_EQ(c->Color(), 0x010203) << c->Name();
        EXPECT_EQ(c->Font().color, 0x040506) << c->Name();
    }
    // These containers take only the background.
    for (const tk::Control* c : std::initializer_list<const tk::Control*>{&f.Panel1, &f.JvToolBar1, &f.grpPortNumbers,
                                                                          &f.grpAltKeys})
        EXPECT_EQ(c->Color(), 0x010203) << c->Name();
    EXPECT_EQ(f.grpPrimaryKeys.Font().color, 0x040506) << "small groups follow grpStellariumConfig";
    EXPECT_EQ(f.grpStellariumConfig.Font().color, 0x040506);
    EXPECT_EQ(f.grpStartStellarium.Font().color, 0x0A0B0C);
    EXPECT_EQ(f.HtmlCredit2.defaultBackground, 0x010203);
    // Panel2 is not among the controls SetColors colours.
    EXPECT_EQ(f.Panel2.Color(), clBlack) << "the conditions view stays black";
    EXPECT_EQ(Globals.uHTMLfontColour, L"<font color=white>");
    EXPECT_EQ(Globals.uCurrentBackgroundColour, 0) << "SetColors changes no current colour";
}

TEST_F(MainFormTest, ColourPickersChangeOnlyTheirOwnColoursAndOnlyWhenConfirmed) {
    TformMain& f = Make();
    constexpr TColor kYellow = 0x00FFFF;
    TColor answer = kYellow;
    bool confirm = true;
    int runs = 0;
    // The fake colour dialog counts its runs, writes the answer into the chosen colour and returns
    // confirm, where false stands for a cancel.
    MainWindowHooks().executeColorDialog = [&](TColor& chosen) {
        ++runs;
        chosen = answer;
        return confirm;
    };
    // The default scheme is checked first, and the custom colours are set after it so their values
    // are known.
    f.mnuUseDefaultColoursClick();
    Globals.uCustomPanelColour = 0x11;
    Globals.uCustomBackgroundColour = 0x22;
    Globals.uCustomFontColour = 0x33;

    // A font choice while the default scheme is checked.
    f.mnuSetCustomFontColorClick();
    EXPECT_EQ(Globals.uCustomFontColour, kYellow);
    EXPECT_EQ(Globals.uCurrentFontColour, kYellow);
    EXPECT_EQ(Globals.uCurrentBackgroundColour, 1) << "the menu keeps the default background";
    EXPECT_EQ(f.Color(), 0x22) << "the window shows the custom background";
    EXPECT_EQ(f.Font().color, kYellow);
    // 0x00FFFF has red and green at FF and blue at 00, so the tag reads #FFFF00.
    EXPECT_EQ(Globals.uHTMLfontColour, L"<font color=#FFFF00>") << "on the default background the messages show it";
    EXPECT_TRUE(f.mnuUseDefaultColours.Checked());
    EXPECT_FALSE(f.mnuUseCustomColours.Checked());

    answer = 0x445566;
    // One background pick sets the panel, custom and current backgrounds together, and the start
    // group's caption follows it.
    f.mnuSetCustomBackgroundColourClick();
    EXPECT_EQ(Globals.uCustomPanelColour, 0x445566);
    EXPECT_EQ(Globals.uCustomBackgroundColour, 0x445566);
    EXPECT_EQ(Globals.uCurrentBackgroundColour, 0x445566);
    EXPECT_EQ(f.grpStartStellarium.Font().color, 0x445566);
    EXPECT_EQ(f.Font().color, kYellow);

    confirm = false;
    answer = 0x777777;
    f.mnuSetCustomFontColorClick();
    f.mnuSetCustomBackgroundColourClick();
    // Four runs: two confirmed picks and two cancelled ones. The cancelled dialogs still ran.
    EXPECT_EQ(runs, 4);
    EXPECT_EQ(Globals.uCustomFontColour, kYellow);
    EXPECT_EQ(Globals.uCustomBackgroundColour, 0x445566);
    EXPECT_EQ(f.Color(), 0x445566) << "a cancelled dialog changes nothing";

    // A later "Use Custom Colours" applies the stored custom pair to window, menu and messages.
    f.mnuUseCustomColoursClick();
    EXPECT_EQ(Globals.uCurrentBackgroundColour, 0x445566);
    EXPECT_EQ(Globals.uCurrentFontColour, kYellow);
}

// No dialog hook is set, because the fixture resets the hooks at teardown, so both pickers return
// without a change. The custom background keeps the 0 it had after Globals was reset.
TEST_F(MainFormTest, WithoutAColourDialogThePickersChangeNothing) {
    TformMain& f = Make();
    Globals.uCustomFontColour = 0x33;
    f.mnuSetCustomFontColorClick();
    f.mnuSetCustomBackgroundColourClick();
    EXPECT_EQ(Globals.uCustomFontColour, 0x33);
    EXPECT_EQ(Globals.uCustomBackgroundColour, 0);
}

// The bold option toggles on one click and off on the next. The two group captions checked here
// stay bold either way.
TEST_F(MainFormTest, BoldThenRegularLeavesTheTwoGroupCaptionsBold) {
    TformMain& f = Make();
    const std::vector<const tk::Control*> weighted = {
        &f.edtMountID,          &f.btnSelectMount,      &f.cbConnect,         &f.rbJ2000,
        &f.rbJNOW,              &f.btnStartStellarium,  &f.labTelecopeLabel,  &f.edtTelescopeLabel,
        &f.labSlewPortNumber,   &f.editPortSlew,        &f.cmbSlewPrimaryKey, &f.cmbSlewAltKey,
        &f.cbUseSlewPrimaryKey, &f.cbUseSlewAltKey,     &f.labSyncPortNumber, &f.editPortSync,
        &f.cmbSyncPrimaryKey,   &f.cmbSyncAltKey,       &f.cbUseSyncPrimaryKey, &f.cbUseSyncAltKey,
        &f.labCancelPortNumber, &f.editPortCancel,      &f.cmbCancelPrimaryKey, &f.cmbCancelAltKey,
        &f.cbUseCancelPrimaryKey, &f.cbUseCancelAltKey, &f.labHost,           &f.edtHost,
        &f.btnSetupStellarium,  &f.esbarServerSlew,     &f.esbarServerSync,   &f.esbarServerCancel,
        &f.esbarScope,          &f.esbarGeneralInfo};
    // The size check guards the list itself against a control being dropped or repeated.
    ASSERT_EQ(weighted.size(), 34u);

    f.mnuBrightBoldTextClick();
    EXPECT_TRUE(f.mnuBrightBoldText.Checked());
    for (const tk::Control* c : weighted) EXPECT_TRUE(c->Font().bold) << c->Name();
    EXPECT_TRUE(f.grpAscom.Font().bold);
    EXPECT_TRUE(f.grpStellariumConfig.Font().bold);

    f.mnuBrightBoldTextClick();
    EXPECT_FALSE(f.mnuBrightBoldText.Checked());
    for (const tk::Control* c : weighted) EXPECT_FALSE(c->Font().bold) << c->Name();
    EXPECT_TRUE(f.grpAscom.Font().bold);
    EXPECT_TRUE(f.grpStellariumConfig.Font().bold);
    EXPECT_FALSE(f.grpStartStellarium.Font().bold);
    // btnAckOpeningMsg is not in the list, so the toggle leaves its bold weight alone.
    EXPECT_TRUE(f.btnAckOpeningMsg.Font().bold) << "not one of the 34";
}

}  // namespace
}  // namespace mainform_test
