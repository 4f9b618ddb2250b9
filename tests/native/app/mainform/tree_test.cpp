// The main window as created: its controls, form values, places, fonts, menu tree and painters,
// and what its creation and destruction handlers do.
#include "MainFormFixture.h"

namespace mainform_test {
namespace {

using tk::Control;

// Captions are compared character for character, spaces included, as in "Host: ". The status lines
// show their own names as text until Initialize rewrites them.
TEST_F(MainFormTest, ControlsCarryTheirCaptionsExactly) {
    TformMain& f = Make();
    const std::vector<std::pair<const Control*, std::wstring>> cases = {
        {&f.grpAscom, L"ASCOM Scope Driver "},
        {&f.btnSelectMount, L"Select mount"},
        {&f.cbConnect, L"Connect"},
        {&f.rbJ2000, L"Use J2000"},
        {&f.rbJNOW, L"Use JNOW"},
        {&f.grpStartStellarium, L""},
        {&f.btnStartStellarium, L"Start Stellarium"},
        {&f.labHost, L"Host: "},
        {&f.edtHost, L"localhost"},
        {&f.grpStellariumConfig, L"Stellarium Interface Configuration "},
        {&f.labTelecopeLabel, L"Telescope Label: "},
        {&f.edtTelescopeLabel, L"Telescope"},
        {&f.btnSetupStellarium, L"Update Stellarium Configuration..."},
        {&f.grpPortNumbers, L" Port Numbers "},
        {&f.labSlewPortNumber, L"Slew: "},
        {&f.labSyncPortNumber, L"Sync: "},
        {&f.labCancelPortNumber, L"Cancel: "},
        {&f.grpPrimaryKeys, L"Primary Keys"},
        {&f.grpAltKeys, L" Alternate Keys "},
        {&f.btnAckOpeningMsg, L"I have read and understand the conditions"},
        {&f.cbDontShowThisMessageAgain, L"Don't show this message again"},
        {&f.esbarServerSlew, L"esbarServerSlew"},
        {&f.esbarGeneralInfo, L"esbarGeneralInfo"},
    };
    // The control's name in the failure output shows which row failed.
    for (const auto& [control, caption] : cases) EXPECT_EQ(control->Caption(), caption) << control->Name();
    // All six Use boxes start checked and labelled "Use". Initialize relabels any box that is left
    // unchecked.
    for (const tk::CheckBox* use : {&f.cbUseSlewPrimaryKey, &f.cbUseSyncPrimaryKey, &f.cbUseCancelPrimaryKey,
                                    &f.cbUseSlewAltKey, &f.cbUseSyncAltKey, &f.cbUseCancelAltKey}) {
        EXPECT_EQ(use->Caption(), L"Use") << use->Name();
        EXPECT_TRUE(use->Checked()) << use->Name();
    }
    // The hint keeps its CR-LF pair as a line break.
    EXPECT_EQ(f.cbConnect.Hint(), L"Check this box to enable telescope\r\ncontrol via the selected ASCOM driver.");
    EXPECT_TRUE(f.labHost.alignRight);
    EXPECT_TRUE(f.labCancelPortNumber.alignRight);
}

// These are the values straight from creation, before the settings file or Initialize can change
// them.
TEST_F(MainFormTest, FormValuesBeforeAnySettingIsRead) {
    TformMain& f = Make();
    EXPECT_TRUE(f.rbJ2000.Checked());
    EXPECT_FALSE(f.rbJNOW.Checked());
    EXPECT_FALSE(f.cbConnect.Checked());
    EXPECT_FALSE(f.cbDontShowThisMessageAgain.Checked());

    // All three port spin edits share the range 10000 to 10100.
    const std::vector<std::tuple<const tk::SpinEdit*, double>> ports = {
        {&f.editPortSlew, 10000}, {&f.editPortSync, 10002}, {&f.editPortCancel, 10003}};
    for (const auto& [spin, value] : ports) {
        EXPECT_EQ(spin->Value(), value) << spin->Name();
        EXPECT_EQ(spin->MinValue(), 10000);
        EXPECT_EQ(spin->MaxValue(), 10100);
    }
    // Each primary key combo lists the digits 1 to 9 with one already chosen. The alt key combos
    // start with no text and no items.
    const std::vector<std::tuple<const tk::ComboBox*, std::wstring>> keys = {
        {&f.cmbSlewPrimaryKey, L"8"}, {&f.cmbSyncPrimaryKey, L"3"}, {&f.cmbCancelPrimaryKey, L"5"}};
    const std::vector<std::wstring> digits = {L"1", L"2", L"3", L"4", L"5", L"6", L"7", L"8", L"9"};
    for (const auto& [combo, text] : keys) {
        EXPECT_EQ(combo->Text(), text);
        EXPECT_EQ(combo->Items(), digits);
    }
    for (const tk::ComboBox* alt : {&f.cmbSlewAltKey, &f.cmbSyncAltKey, &f.cmbCancelAltKey}) {
        EXPECT_EQ(alt->Text(), L"");
        EXPECT_TRUE(alt->Items().empty());
        EXPECT_EQ(alt->dropDownWidth, 125);
    }

    // Timer1, the idle poll, starts enabled at 500 ms. Timer2 has the same interval but starts
    // off.
    EXPECT_TRUE(f.Timer1.Enabled());
    EXPECT_EQ(f.Timer1.Interval(), 500);
    EXPECT_FALSE(f.Timer2.Enabled());
    EXPECT_EQ(f.Timer2.Interval(), 500);
    // The slew socket's 10001 differs from its spin edit's 10000. Initialize copies the spin value
    // over, as initialize_test checks.
    EXPECT_EQ(f.ServerSocketSlew.Port(), 10001);
    EXPECT_EQ(f.ServerSocketSync.Port(), 10002);
    EXPECT_EQ(f.ServerSocketCancel.Port(), 10003);
    for (const tk::ServerSocket* s : {&f.ServerSocketSlew, &f.ServerSocketSync, &f.ServerSocketCancel})
        EXPECT_FALSE(s->Active());

    EXPECT_FALSE(f.edtHost.TabStop());
    EXPECT_FALSE(f.edtMountID.TabStop());
    EXPECT_FALSE(f.HtmlCredit2.acceptsInput);
    // The acknowledge button is the default button of the window.
    EXPECT_TRUE(f.btnAckOpeningMsg.isDefault);
    EXPECT_EQ(f.ScrollBar1.Max(), 1000);
    EXPECT_EQ(f.cbDontShowThisMessageAgain.Font().color, clRed);
    EXPECT_TRUE(f.cbDontShowThisMessageAgain.Font().bold);
    EXPECT_EQ(f.Panel2.Color(), clBlack);
    EXPECT_FALSE(f.Panel2.Visible());
}

// Each place is relative to the parent control, and the parent pointer is checked along with it.
TEST_F(MainFormTest, ControlsStandWhereTheLayoutPutsThem) {
    TformMain& f = Make();
    struct Place {
        const Control* c;
        const Control* parent;
        int left, top, width, height;
    };
    const std::vector<Place> places = {
        {&f.grpAscom, &f.Panel1, 8, 27, 569, 72},
        {&f.grpStartStellarium, &f.Panel1, 8, 92, 569, 41},
        {&f.grpStellariumConfig, &f.Panel1, 8, 136, 569, 302},
        {&f.edtMountID, &f.grpAscom, 127, 19, 155, 21},
        {&f.rbJNOW, &f.grpAscom, 127, 50, 135, 17},
        {&f.edtHost, &f.grpStartStellarium, 265, 11, 108, 21},
        {&f.grpAltKeys, &f.grpStellariumConfig, 309, 50, 212, 106},
        {&f.btnSetupStellarium, &f.grpStellariumConfig, 110, 168, 210, 25},
        {&f.labUpdateStellariumNeeded, &f.grpStellariumConfig, 11, 202, 355, 68},
        // Rows of the small groups at tops 17, 44 and 71.
        {&f.editPortSlew, &f.grpPortNumbers, 68, 17, 62, 21},
        {&f.cmbSyncPrimaryKey, &f.grpPrimaryKeys, 15, 44, 33, 21},
        {&f.cmbCancelAltKey, &f.grpAltKeys, 10, 71, 103, 21},
        {&f.HtmlCredit2, &f.Panel2, 13, 6, 350, 436},
        {&f.btnAckOpeningMsg, &f.Panel2, 29, 447, 279, 25},
    };
    for (const Place& p : places) {
        SCOPED_TRACE(p.c->Name());
        EXPECT_EQ(p.c->Parent(), p.parent);
        EXPECT_EQ(p.c->Left(), p.left);
        EXPECT_EQ(p.c->Top(), p.top);
        EXPECT_EQ(p.c->Width(), p.width);
        EXPECT_EQ(p.c->Height(), p.height);
    }
    // Labels and "Use" boxes sit a little lower on their rows, inside the row.
    for (const Control* c : {static_cast<const Control*>(&f.labSyncPortNumber), static_cast<const Control*>(&f.cbUseSyncAltKey)}) {
        EXPECT_GT(c->Top(), 44);
        EXPECT_LE(c->Top() + c->Height(), 44 + 21);
    }
    // Left offsets within the rows, where the Use boxes sit beside the primary and alternate key
    // combos.
    EXPECT_EQ(f.cbUseCancelPrimaryKey.Left(), 54);
    EXPECT_EQ(f.cbUseCancelAltKey.Left(), 119);
    EXPECT_EQ(f.labSlewPortNumber.Left(), 9);
    EXPECT_EQ(f.labSlewPortNumber.Width(), 55);
}

// Five status lines, each 22 high and in the order of this vector, each one 22 lower than the
// last.
TEST_F(MainFormTest, StatusLinesAreFullWidthAndStackedAtTheBottomInOrder) {
    TformMain& f = Make();
    const std::vector<const tk::StatusLine*> lines = {&f.esbarServerSlew, &f.esbarServerSync, &f.esbarServerCancel,
                                                      &f.esbarScope, &f.esbarGeneralInfo};
    for (size_t i = 0; i < lines.size(); ++i) {
        SCOPED_TRACE(lines[i]->Name());
        EXPECT_EQ(lines[i]->Font().name, L"Courier New");
        EXPECT_EQ(lines[i]->Font().height, 11);
        EXPECT_TRUE(lines[i]->ReadOnly());
        EXPECT_EQ(lines[i]->Align(), tk::TAlign::Bottom);
        EXPECT_EQ(lines[i]->Height(), 22);
        // Bottom-aligned controls keep the order of their tops.
        if (i > 0) {
            // Each top step equals the line height, so the lines touch with no gap between them.
            EXPECT_EQ(lines[i]->Top(), lines[i - 1]->Top() + 22);
        }
    }
    EXPECT_EQ(f.Font().name, L"MS Sans Serif");
    EXPECT_EQ(f.Font().height, 10);
    // The 10-high toolbar at the top and the status lines at the bottom bound Panel1, which starts
    // at 10.
    EXPECT_EQ(f.JvToolBar1.Align(), tk::TAlign::Top);
    EXPECT_EQ(f.JvToolBar1.Height(), 10);
    EXPECT_EQ(f.Panel1.Top(), 10);
    EXPECT_EQ(f.Panel1.Top() + f.Panel1.Height(), f.esbarServerSlew.Top()) << "the view sits between them";
}

// Creation sets the caption, the size and the version. The minimise box is shown because the
// reduced-window feature starts off.
TEST_F(MainFormTest, CreationSetsTitleSizeVersionAndBanner) {
    TformMain& f = Make();
    EXPECT_EQ(f.Caption(), L"Corvane");
    EXPECT_EQ(f.Width(), 550);
    EXPECT_EQ(f.Height(), 670);
    EXPECT_EQ(Globals.uActualVersion, L"2016.12.26.351");
    // The close box from the start; the minimise box while the reduced window is off.
    EXPECT_TRUE(f.BorderIcons().systemMenu);
    EXPECT_TRUE(f.BorderIcons().minimize);
    EXPECT_FALSE(f.BorderIcons().maximize);
    EXPECT_TRUE(f.edtMountID.ReadOnly());
    EXPECT_EQ(f.edtMountID.Text(), L"");
    // Creation installs an application exception handler and sets the global formMain pointer to
    // this form.
    EXPECT_TRUE(tk::Application::Instance().onException != nullptr);
    EXPECT_EQ(formMain, &f);
    EXPECT_EQ(f.Menu(), &f.MainMenu1);
    // The alt key option list exists but is empty after creation.
    ASSERT_NE(f.Config.TestSeam().AltKeyOptions, nullptr);
    EXPECT_EQ(f.Config.TestSeam().AltKeyOptions->Count(), 0);
    // The banner HTML is matched as one whole string.
    EXPECT_EQ(f.labUpdateStellariumNeeded.Html(),
              L"<b><FONT color=\"#0000\" size=1 >Configuration settings need to be sent to Stellarium, click<br>"
              L"</FONT>&nbsp;<FONT color=\"#FF0000\">\"Update Stellarium Configuration\"<br></FONT><FONT "
              L"color=\"#000000\" size=1>button and restart Stellarium if currently running.</FONT></b>");
}

// The brush takes the background colour at creation. FormPaint recolours that same brush and the
// menu bar with the colour current at the time of the paint.
TEST_F(MainFormTest, MenuBarTakesTheBackgroundColourAtCreationAndOnEveryPaint) {
    Globals.uCurrentBackgroundColour = 0x123456;
    TformMain& f = Make();
    ASSERT_NE(f.Brush, nullptr);
    EXPECT_EQ(f.Brush->Color, 0x123456);
    EXPECT_EQ(f.MainMenu1.BackgroundColor(), 0x123456);

    const TMenuBrush* brush = f.Brush.get();
    Globals.uCurrentBackgroundColour = 1;
    f.FormPaint();
    EXPECT_EQ(f.Brush.get(), brush) << "the brush is created once, then only recoloured";
    EXPECT_EQ(f.MainMenu1.BackgroundColor(), 1);
}

// The fake platform makes the version lookup fail. Creation must not throw, the version stays
// empty, and the steps after the lookup, including setting the caption, do not run.
TEST_F(MainFormTest, AFailingCreationStepReachesTheApplicationHandlerAndTheWindowStillExists) {
    platform.versionError = L"No version information";
    TformMain* created = nullptr;
    EXPECT_NO_THROW(created = &Make());
    EXPECT_TRUE(Globals.uActualVersion.empty());
    EXPECT_NE(created->Caption(), L"Corvane") << "creation ends at the failing step";
    EXPECT_TRUE(tk::Application::Instance().onException != nullptr);
}

TEST_F(MainFormTest, DestructionFreesTheTelescopeAndTheMainWindowsObjects) {
    TformMain& f = Make();
    // A telescope is put in by hand, so the test can see it freed.
    f.Bridge.TestSeam().AscomTelescope = std::make_unique<TAscomTelescope>(L"", false);
    // What the destructor runs first; the window itself is still there to be looked at.
    f.FormDestroy();
    EXPECT_EQ(f.Bridge.TestSeam().AscomTelescope, nullptr);
    EXPECT_EQ(f.Config.TestSeam().AltKeyOptions, nullptr);
    EXPECT_EQ(f.Brush, nullptr);
    form.reset();
    EXPECT_EQ(formMain, nullptr);
}

// For each item, checks its parent, caption, visibility and painter. A "&&" in a caption stands
// for a literal ampersand, and "-" items are separators with no painter.
TEST_F(MainFormTest, MenuTreeCaptionsVisibilityAndPainters) {
    TformMain& f = Make();
    struct Item {
        const tk::MenuItem* item;
        const tk::MenuItem* parent;
        std::wstring caption;
        bool visible;
        Painter painter;
    };
    const tk::MenuItem* bar = &f.MainMenu1;
    const tk::MenuItem* opt = &f.mnuOptions;
    const tk::MenuItem* minW = &f.mnuMinimizeCorvaneWindowOptions;
    const tk::MenuItem* minD = &f.mnuMinimizeMountDriverWindowOptions;
    const tk::MenuItem* alt = &f.mnuAltKeys;
    const tk::MenuItem* help = &f.mnuHelp;
    // Items under minW and minD are nested submenus of Options. The Help submenu items use the Bar
    // painter rather than List.
    const std::vector<Item> items = {
        {&f.mnuExit, bar, L"E&xit", true, Painter::Bar},
        {&f.mnuOptions, bar, L"Options", true, Painter::Bar},
        {&f.SetPollRate1, opt, L"Set Poll Rate...", true, Painter::List},
        {&f.mnuSetMsgDialogTimeout, opt, L"Set Message Dialog Timeout", true, Painter::List},
        {&f.menuStellariumCommandLine, opt, L"Modify Stellarium Command Line...", true, Painter::List},
        {&f.mnuDisplayIniFileName, opt, L"Display Ini Path && File Names", true, Painter::List},
        {&f.mnuDeleteINIfiles, opt, L"Delete INI files", true, Painter::List},
        {&f.N1, opt, L"-", true, Painter::None},
        {&f.mnuUseDefaultColours, opt, L"Use Default Colours", true, Painter::List},
        {&f.mnuUseCustomColours, opt, L"Use Custom Colours", true, Painter::List},
        {&f.N2, opt, L"-", true, Painter::None},
        {&f.mnuSetCustomColoursToBlackAndRed, opt, L"Set Custom Colours to Black && Red", true, Painter::List},
        {&f.mnuSetCustomFontColor, opt, L"Set Custom Font Colour", true, Painter::List},
        {&f.mnuSetCustomBackgroundColour, opt, L"Set Custom Background Colour", true, Painter::List},
        {&f.N3, opt, L"-", true, Painter::None},
        {&f.mnuSetupStellariumWindowSizeLocation, opt, L"Setup Stellarium Window Size && Location", true,
         Painter::List},
        {&f.mnuAutoStartStellarium, opt, L"Auto Start Stellarium", true, Painter::List},
        {&f.mnuAutoCloseStellarium, opt, L"Auto Close Stellarium", true, Painter::List},
        {&f.mnuAutoConnecttoMount, opt, L"Auto Connect to Mount", true, Painter::List},
        {&f.mnuMinimizeCorvaneWindowOptions, opt, L"Minimize Corvane Window Options", true, Painter::List},
        {&f.mnuAutoMinimizeCvaneWindowOnConnect, minW, L"Auto Minimize Cvane Window on Connect", true, Painter::List},
        {&f.mnuEnableMinimizeCvaneWindowOptions, minW, L"Enable Minimize Cvane Window Options", true, Painter::List},
        {&f.mnuUpperLeft, minW, L"Upper Left", true, Painter::List},
        {&f.mnuLowerLeft, minW, L"Lower Left", true, Painter::List},
        {&f.mnuUpperRight, minW, L"Upper Right", true, Painter::List},
        {&f.mnuLowerRight, minW, L"Lower Right", true, Painter::List},
        {&f.mnuAsSetByUser, minW, L"As Set by User", true, Painter::List},
        {&f.mnuMinimizeMountDriverWindowOptions, opt, L"Minimize Mount Driver Window Options", true, Painter::List},
        {&f.mnuMinimizeMountDriverWindowonConnect, minD, L"Minimize Mount Driver Window on Connect", true,
         Painter::List},
        {&f.mnuSetupMinimizeMountDriverWindow, minD, L"Setup Minimize Mount Driver Window", true, Painter::List},
        {&f.mnuHideUpdateMessage, opt, L"Hide Update Message", true, Painter::List},
        {&f.mnuDisableInitialDiagnostics, opt, L"Disable Initial Diagnostics", true, Painter::List},
        {&f.mnuDisableSlewBeeps, opt, L"Disable Slew Beeps", true, Painter::List},
        {&f.mnuDisableCurrentlySlewingMessage, opt, L"Disable Currently Slewing  Message", false, Painter::List},
        {&f.mnuBrightBoldText, opt, L"Use Bright Bold Text", true, Painter::List},
        {&f.mnuAltKeys, bar, L"Alt Keys", true, Painter::Bar},
        {&f.mnuAboutAlternateKeys, alt, L"About Alternate Keys", true, Painter::List},
        {&f.N4, alt, L"-", true, Painter::None},
        {&f.mnuAltKeysManagedByStellarium, alt, L"Managed by Stellarium", true, Painter::List},
        {&f.mnuAltKeysManagedByCorvane, alt, L"Managed by Corvane", true, Painter::List},
        {&f.N5, alt, L"-", true, Painter::None},
        {&f.mnuUseDefaultSolarHourKeys, alt, L"Use default solar hour keys ", true, Painter::List},
        {&f.mnuUseSolarHourKeysTo258, alt, L"Use solar hour keys 2,5,8", true, Painter::List},
        {&f.N6, alt, L"-", false, Painter::None},
        {&f.mnuRemoveAllDefaultFunctionKeyShortcuts, alt, L"Remove All default function key shortcuts", false,
         Painter::List},
        {&f.mnuRestoreAllDefaultFunctionKeyShortcuts, alt, L"Restore All default function key shortcuts", false,
         Painter::List},
        {&f.mnuDiagnostic, bar, L"Diagnostic", true, Painter::Bar},
        {&f.mnuHelp, bar, L"&Help", true, Painter::Bar},
        {&f.menuManual, help, L"Manual...", true, Painter::Bar},
        {&f.mnuAbout, help, L"&About", true, Painter::Bar},
        {&f.mnuForceShutdown, bar, L"Force Shutdown", true, Painter::Bar},
        {&f.mnuBlank, bar, L" ", true, Painter::Filler},
    };
    for (const Item& i : items) {
        SCOPED_TRACE(i.item->Name());
        EXPECT_EQ(i.item->Parent(), i.parent);
        EXPECT_EQ(i.item->Caption(), i.caption);
        EXPECT_EQ(i.item->Visible(), i.visible);
        EXPECT_EQ(PainterOf(*i.item, f), i.painter);
    }
    // The bar has seven items, and the filler comes last.
    ASSERT_EQ(f.MainMenu1.Items().size(), 7u);
    EXPECT_EQ(f.MainMenu1.Items().back(), &f.mnuBlank);
}

// The painters read the global colours at draw time, so colours set after Make still appear in the
// drawing.
TEST_F(MainFormTest, PaintersUseTheColoursCurrentWhenTheyDraw) {
    TformMain& f = Make();
    Globals.uCurrentBackgroundColour = 0x00AA00;
    Globals.uCurrentFontColour = 0x0000BB;
    RecordingCanvas bar, list, filler;
    PainterOf(f.mnuOptions, f, &bar);
    PainterOf(f.mnuUseCustomColours, f, &list);
    // The width is changed just before the filler is drawn.
    f.SetWidth(690);
    PainterOf(f.mnuBlank, f, &filler);
    EXPECT_EQ(bar.fills.at(0).second, 0x00AA00);
    EXPECT_EQ(bar.fontColors.back(), 0x0000BB);
    EXPECT_EQ(list.fills.at(0).second, 0x00AA00);
    EXPECT_EQ(list.fontColors.back(), 0x0000BB);
    EXPECT_EQ(filler.fills.at(0).second, 0x00AA00);
    // The filler's fill rectangle reaches 150 past the current width of the form.
    EXPECT_EQ(filler.fills.at(0).first.right, 690 + 150) << "the filler reaches past a window just made wider";
}

// The filler click changes nothing and Exit hides the form. Each listed item must have a click
// handler.
TEST_F(MainFormTest, MenuClicksThatBelongToTheMainWindow) {
    TformMain& f = Make();
    f.SetVisible(true);
    f.mnuBlank.Click();  // does nothing
    EXPECT_TRUE(f.Visible());
    f.mnuExit.Click();
    EXPECT_FALSE(f.Visible()) << "Exit closes the main window";
    for (tk::MenuItem* m : {&f.mnuUseDefaultColours, &f.mnuUpperLeft, &f.mnuBrightBoldText,
                            &f.mnuEnableMinimizeCvaneWindowOptions, &f.mnuAbout, &f.mnuBlank})
        EXPECT_TRUE(m->onClick != nullptr) << m->Name();
}

}  // namespace
}  // namespace mainform_test
