// The main window put together: its controls laid out, its menu tree and painters, its parts'
// events bound, creation and destruction, the first show, Initialize, and the window's answers to
// its parts. Colours are in Colours.cpp, the reduced window in ReducedWindow.cpp.
#include "app/Main.h"

#include <array>

#include "app/SettingsFile.h"
#include "common/Datamodule.h"
#include "common/MainHooks.h"
#include "common/Utils.h"
#include "dialogs/AboutDlg.h"
#include "dialogs/MenuPainting.h"
#include "stellarium_config/ConfigIni.h"
#include "stellarium_process/MainProcess.h"
#include "toolkit/Exceptions.h"
#include "toolkit/FileSys.h"
#include "toolkit/Platform.h"

// Set by the constructor, and cleared by the destructor only while it still points at that window.
TformMain* formMain = nullptr;

// A function-local static built on first call, so every caller shares one instance whatever the
// order of creation.
TMainWindowHooks& MainWindowHooks() {
    static TMainWindowHooks hooks;
    return hooks;
}

namespace {

constexpr int kToolBarHeight = 10;
constexpr int kStatusLineHeight = 22;
// A line of the conditions text (bold, in the view's 16-pixel font), in pixels.
constexpr int kConditionsLineHeight = 19;

// The banner that asks for the configuration to be sent to Stellarium.
const std::wstring kUpdateBannerHtml =
    L"<b><FONT color=\"#0000\" size=1 >Configuration settings need to be sent to Stellarium, click<br></FONT>"
    L"&nbsp;<FONT color=\"#FF0000\">\"Update Stellarium Configuration\"<br></FONT>"
    L"<FONT color=\"#000000\" size=1>button and restart Stellarium if currently running.</FONT></b>";

// Status lines from top to bottom.
std::array<tk::StatusLine*, 5> StatusLines(TformMain& f) {
    // BuildFrame stacks the status lines from the top in this order, so the general-info line ends
    // up lowest.
    return {&f.esbarServerSlew, &f.esbarServerSync, &f.esbarServerCancel, &f.esbarScope, &f.esbarGeneralInfo};
}

// Designed client area of the main window; the window binding lays the aligned controls out
// again for the real one.
constexpr int kDesignClientWidth = 534;
constexpr int kDesignClientHeight = 592;

// The top strip, the status lines stacked at the bottom edge, and the two views between them.
void BuildFrame(TformMain& f) {
    f.JvToolBar1.SetBounds(0, 0, kDesignClientWidth, kToolBarHeight);
    f.JvToolBar1.SetAlign(tk::TAlign::Top);
    auto lines = StatusLines(f);
    // Five lines of 22 pixels take 110, so the first starts at 592 - 110 = 482 and the last at
    // 570.
    int top = kDesignClientHeight - kStatusLineHeight * static_cast<int>(lines.size());
    for (tk::StatusLine* s : lines) {
        tk::TFont font = s->Font();
        font.name = L"Courier New";
        font.height = 11;
        s->SetFont(font);
        // Each status line shows its own control name until the program sets its text.
        s->SetCaption(s->Name());
        s->SetBounds(0, top, kDesignClientWidth, kStatusLineHeight);
        s->SetAlign(tk::TAlign::Bottom);
        top += kStatusLineHeight;
    }
    // 592 - 10 - 110 = 472 pixels. Both views get the same bounds; FormShow and Initialize show
    // Panel1 and hide Panel2.
    const int viewHeight = kDesignClientHeight - kToolBarHeight - kStatusLineHeight * static_cast<int>(lines.size());
    for (tk::Panel* p : {&f.Panel1, &f.Panel2}) p->SetBounds(0, kToolBarHeight, kDesignClientWidth, viewHeight);
}

void BuildWorkingView(TformMain& f) {
    f.Panel1.SetCaption(L"");

    f.grpAscom.SetCaption(L"ASCOM Scope Driver ");
    f.grpAscom.SetFontColor(clBlue);
    f.grpAscom.SetBounds(8, 27, 569, 72);
    f.btnSelectMount.SetCaption(L"Select mount");
    f.btnSelectMount.SetBounds(13, 18, 99, 24);
    f.edtMountID.SetBounds(127, 19, 155, 21);
    // The mount ID is display-only: it is read-only and skipped by Tab.
    f.edtMountID.SetTabStop(false);
    f.edtMountID.SetReadOnly(true);
    f.cbConnect.SetCaption(L"Connect");
    f.cbConnect.SetBounds(288, 23, 95, 17);
    f.cbConnect.SetHint(L"Check this box to enable telescope\r\ncontrol via the selected ASCOM driver.");
    // A plain frame behind the radio buttons, without caption or edges: nothing of it shows.
    f.GroupBox1.SetBounds(8, 46, 279, 25);
    f.GroupBox1.SetVisible(false);
    f.rbJ2000.SetCaption(L"Use J2000");
    f.rbJ2000.SetBounds(16, 50, 96, 17);
    // J2000 is the built-in choice; FormShow checks JNOW only when the settings have left both
    // unchecked.
    f.rbJ2000.SetChecked(true);
    f.rbJNOW.SetCaption(L"Use JNOW");
    f.rbJNOW.SetBounds(127, 50, 135, 17);

    f.grpStartStellarium.SetCaption(L"");
    f.grpStartStellarium.SetBounds(8, 92, 569, 41);
    f.btnStartStellarium.SetCaption(L"Start Stellarium");
    f.btnStartStellarium.SetBounds(13, 9, 108, 25);
    f.labHost.SetCaption(L"Host: ");
    f.labHost.alignRight = true;
    f.labHost.SetBounds(203, 14, 52, 13);
    f.edtHost.SetCaption(L"localhost");
    f.edtHost.SetTabStop(false);
    f.edtHost.SetBounds(265, 11, 108, 21);

    f.grpStellariumConfig.SetCaption(L"Stellarium Interface Configuration ");
    f.grpStellariumConfig.SetBounds(8, 136, 569, 302);
    f.labTelecopeLabel.SetCaption(L"Telescope Label: ");
    f.labTelecopeLabel.alignRight = true;
    f.labTelecopeLabel.SetBounds(48, 22, 105, 13);
    f.edtTelescopeLabel.SetCaption(L"Telescope");
    f.edtTelescopeLabel.SetBounds(166, 18, 108, 21);
    f.btnSetupStellarium.SetCaption(L"Update Stellarium Configuration...");
    f.btnSetupStellarium.SetBounds(110, 168, 210, 25);
    f.labUpdateStellariumNeeded.SetBounds(11, 202, 355, 68);
    f.labUpdateStellariumNeeded.borderWhenFocused = true;
    f.labUpdateStellariumNeeded.acceptsInput = false;
    f.labUpdateStellariumNeeded.SetTabStop(false);
    // Hidden at build; ShowUpdateBanner sets its visibility from the hide-message option.
    f.labUpdateStellariumNeeded.SetVisible(false);

    f.grpPortNumbers.SetCaption(L" Port Numbers ");
    f.grpPortNumbers.SetBounds(10, 50, 143, 106);
    f.grpPrimaryKeys.SetCaption(L"Primary Keys");
    f.grpPrimaryKeys.SetBounds(158, 49, 146, 106);
    f.grpAltKeys.SetCaption(L" Alternate Keys ");
    f.grpAltKeys.SetBounds(309, 50, 212, 106);

    const std::vector<std::wstring> digits = {L"1", L"2", L"3", L"4", L"5", L"6", L"7", L"8", L"9"};
    // Each row takes its captions, design values and vertical offset from its command's
    // description. Sharing rowTop lines the port, primary-key and alternate-key controls of one
    // command up across the three groups.
    for (TCommandRow& c : f.Commands) {
        const TCommandDescription& d = Describe(c.command);
        const int top = d.rowTop;
        c.labPortNumber.SetCaption(d.portCaption);
        c.labPortNumber.alignRight = true;
        c.labPortNumber.SetBounds(9, top + 4, 55, 13);
        // The edit accepts only ports 10000 to 10100.
        c.editPort.SetRange(10000, 10100);
        c.editPort.SetValue(d.designPort);
        c.editPort.SetBounds(68, top, 62, 21);
        // The primary key of each command is chosen from the digits 1 to 9.
        c.cmbPrimaryKey.SetItems(digits);
        c.cmbPrimaryKey.SetText(d.designPrimaryKey);
        c.cmbPrimaryKey.SetBounds(15, top, 33, 21);
        c.cbUsePrimaryKey.SetCaption(L"Use");
        c.cbUsePrimaryKey.SetChecked(true);
        c.cbUsePrimaryKey.SetBounds(54, top + 2, 75, 17);
        c.cmbAltKey.dropDownWidth = 125;
        c.cmbAltKey.SetBounds(10, top, 103, 21);
        c.cbUseAltKey.SetCaption(L"Use");
        c.cbUseAltKey.SetChecked(true);
        c.cbUseAltKey.SetBounds(119, top + 2, 84, 17);
    }
}

void BuildConditionsView(TformMain& f) {
    f.Panel2.SetColor(clBlack);
    f.Panel2.SetFontColor(clBlack);
    f.Panel2.SetVisible(false);
    f.HtmlCredit2.SetBounds(13, 6, 350, 436);
    f.HtmlCredit2.acceptsInput = false;
    f.ScrollBar1.SetBounds(446, 8, 22, 435);
    f.ScrollBar1.SetMin(0);
    // The scroll range is fixed at 0 to 1000, whatever the length of the text.
    f.ScrollBar1.SetMax(1000);
    // A track click or Page Down moves the text by a view less one line, which stays in sight; an
    // arrow click or a wheel notch by three lines.
    f.ScrollBar1.smallChange = 3 * kConditionsLineHeight;
    // With the 436-pixel view, a page moves 436 - 19 = 417 pixels and an arrow step 3 × 19 = 57.
    f.ScrollBar1.largeChange = f.HtmlCredit2.Height() - kConditionsLineHeight;
    f.btnAckOpeningMsg.SetCaption(L"I have read and understand the conditions");
    f.btnAckOpeningMsg.SetBounds(29, 447, 279, 25);
    f.btnAckOpeningMsg.SetFontBold(true);
    f.btnAckOpeningMsg.isDefault = true;
    f.btnAckOpeningMsg.glyph = tk::TButtonGlyph::OK;
    f.cbDontShowThisMessageAgain.SetCaption(L"Don't show this message again");
    f.cbDontShowThisMessageAgain.SetBounds(31, 479, 274, 17);
    f.cbDontShowThisMessageAgain.SetFontBold(true);
    f.cbDontShowThisMessageAgain.SetFontColor(clRed);
    f.cbDontShowThisMessageAgain.SetColor(clBlack);
}

// Each item is drawn by its own handler with the colours current at that moment.
void BindMenuPainters(TformMain& f) {
    // The colours are read from Globals on every draw, so a colour change shows at the next
    // repaint without binding again. The item is captured by reference, so it must live as long as
    // the window.
    auto barItem = [](tk::MenuItem& item) {
        item.onDrawItem = [&item](tk::Canvas& canvas, const TRect& rect, bool selected) {
            const TRect r = rect;
            DrawMainMenuItem(item, canvas, r, selected, Globals.uCurrentBackgroundColour, Globals.uCurrentFontColour,
                             clBlack);
        };
    };
    auto listItem = [](tk::MenuItem& item) {
        item.onDrawItem = [&item](tk::Canvas& canvas, const TRect& rect, bool selected) {
            const TRect r = rect;
            DrawSubMenuItem(item, canvas, r, selected, Globals.uCurrentBackgroundColour, Globals.uCurrentFontColour,
                            clBlack);
        };
    };
    // std::function lets the lambda call itself, so the whole menu tree is walked depth first.
    // Items on the bar, together with menuManual and mnuAbout, get the bar painter; every other
    // item gets the list painter.
    std::function<void(tk::MenuItem&)> bind = [&](tk::MenuItem& item) {
        for (tk::MenuItem* child : item.Items()) {
            if (child->IsSeparator()) continue;
            // Skipped together with anything below it: mnuBlank gets its own painter after the
            // walk.
            if (child == &f.mnuBlank) continue;
            if (child->Parent() == &f.MainMenu1 || child == &f.menuManual || child == &f.mnuAbout)
                barItem(*child);
            else
                listItem(*child);
            bind(*child);
        }
    };
    // Starting at MainMenu1 makes its direct children the bar items tested above.
    bind(f.MainMenu1);
    f.mnuBlank.onDrawItem = [&f](tk::Canvas& canvas, const TRect& rect, bool) {
        const TRect r = rect;
        // The blank item is drawn 150 pixels wider than the window, in the current background
        // colour.
        DrawLastMenuItem(canvas, r, f.Width() + 150, Globals.uCurrentBackgroundColour);
    };
}

void BindMenuClicks(TformMain& f) {
    f.mnuUseDefaultColours.onClick = [&f] { f.mnuUseDefaultColoursClick(); };
    f.mnuUseCustomColours.onClick = [&f] { f.mnuUseCustomColoursClick(); };
    f.mnuSetCustomColoursToBlackAndRed.onClick = [&f] { f.mnuSetCustomColoursToBlackAndRedClick(); };
    f.mnuSetCustomFontColor.onClick = [&f] { f.mnuSetCustomFontColorClick(); };
    f.mnuSetCustomBackgroundColour.onClick = [&f] { f.mnuSetCustomBackgroundColourClick(); };
    f.mnuBrightBoldText.onClick = [&f] { f.mnuBrightBoldTextClick(); };
    f.mnuAutoMinimizeCvaneWindowOnConnect.onClick = [&f] { f.mnuAutoMinimizeCvaneWindowOnConnectClick(); };
    f.mnuEnableMinimizeCvaneWindowOptions.onClick = [&f] { f.mnuEnableMinimizeCvaneWindowOptionsClick(); };
    f.mnuUpperLeft.onClick = [&f] { f.mnuUpperLeftClick(); };
    f.mnuLowerLeft.onClick = [&f] { f.mnuLowerLeftClick(); };
    f.mnuUpperRight.onClick = [&f] { f.mnuUpperRightClick(); };
    f.mnuLowerRight.onClick = [&f] { f.mnuLowerRightClick(); };
    f.mnuAsSetByUser.onClick = [&f] { f.mnuAsSetByUserClick(); };
    // The diagnostic handler belongs to the Config part, not to the window.
    f.mnuDiagnostic.onClick = [&f] { f.Config.mnuDiagnosticClick(); };
    f.mnuAbout.onClick = [&f] { f.mnuAboutClick(); };
    f.mnuBlank.onClick = [&f] { f.mnuBlankClick(); };
}

void BuildMenu(TformMain& f) {
    // These four items are hidden at build, and ShowAllMenuItems does not show them again.
    for (tk::MenuItem* hidden : {&f.mnuDisableCurrentlySlewingMessage, &f.N6, &f.mnuRemoveAllDefaultFunctionKeyShortcuts,
                                 &f.mnuRestoreAllDefaultFunctionKeyShortcuts})
        hidden->SetVisible(false);
    BindMenuPainters(f);
    BindMenuClicks(f);
    f.SetMenu(&f.MainMenu1);
}

void BindFormEvents(TformMain& f) {
    f.onShow = [&f] { f.FormShow(); };
    f.onPaint = [&f] { f.FormPaint(); };
    // Window messages are routed to named handlers for non-client clicks, size limits and the end
    // of a move or resize.
    f.messages.onNcLButtonDown = [&f](int hitTest) { f.WMNCLBUTTONDOWN(hitTest); };
    f.messages.onGetMinMaxInfo = [&f](int& minW, int& minH, int& maxW, int& maxH) {
        f.WMGetMinMaxInfo(minW, minH, maxW, maxH);
    };
    f.messages.onExitSizeMove = [&f] { f.WMExitSizeMove(); };
    f.JvToolBar1.onMouseEnter = [&f] { f.JvToolBar1MouseEnter(); };
}

// The creation handler runs as the message loop runs handlers: an exception ends it at that step
// and reaches the application-wide handler, which its first step installs.
void RunCreationHandler(TformMain& f) {
    // EAbort ends creation without a message. Any other exception goes to the application handler
    // when FormCreate got as far as installing it; otherwise it is rethrown out of the
    // constructor.
    try {
        f.FormCreate();
    } catch (const EAbort&) {
    } catch (const std::exception& e) {
        tk::Application& app = tk::Application::Instance();
        if (!app.onException) throw;
        app.onException(&f, e);
    }
}

}  // namespace

std::wstring BuildTag(const std::wstring& productVersion) {
    const size_t dot = productVersion.find_last_of(L'.');
    const std::wstring build = dot == std::wstring::npos ? productVersion : productVersion.substr(dot + 1);
    return build.empty() ? kMainTitle : kMainTitle + L" build " + build;
}

// ---- creation and destruction ----------------------------------------------------------------

TformMain::TformMain()
    : tk::Form(L"formMain"),
      TMainControls(static_cast<tk::Form&>(*this)),
      Process(static_cast<TMainControls&>(*this), static_cast<TMainShell&>(*this)),
      Bridge(static_cast<TMainControls&>(*this), static_cast<TMainShell&>(*this), Process),
      Config(static_cast<TMainControls&>(*this), static_cast<TMainShell&>(*this)) {
    // Set before the build and bind steps, so anything that reaches the window through formMain
    // during creation finds it.
    formMain = this;
    SetCaption(L"formMain");
    SetBounds(100, 50, FORM_WIDTH_RUN, FORM_HEIGHT_RUN);
    // The reduced-window feature is off until the settings say otherwise. Set here, not only when
    // the settings are read, so that a failure early in the first show still leaves a close box.
    SetBorderIcons(kSystemMenuAndMinimize);

    // The frame comes first: it places the status lines and gives both panels their bounds before
    // their contents are laid out.
    BuildFrame(*this);
    BuildWorkingView(*this);
    BuildConditionsView(*this);

    // Timer1 ticks every 500 ms from the start; Timer2 is built stopped.
    Timer1.SetInterval(500);
    Timer1.SetEnabled(true);
    Timer2.SetInterval(500);
    Timer2.SetEnabled(false);
    // The sockets' ports as the window is built; Initialize gives each its port edit's value before opening it.
    ServerSocketSlew.SetPort(10001);
    ServerSocketSync.SetPort(10002);
    ServerSocketCancel.SetPort(10003);

    // Every menu, event and part binding is made before RunCreationHandler, so FormCreate runs
    // with all handlers in place.
    BuildMenu(*this);
    BindFormEvents(*this);
    Bridge.BindBridgeEvents();
    Process.BindProcessEvents();
    BindConditionsEvents();
    BindShutdownEvents();
    BindOptionEvents();
    Config.BindTelescopesEvents();
    Config.BindAltKeysEvents();

    Config.BindConfigIniEvents();
    Config.BindIniDeletionEvents();
    Config.BindUpdateEvents();

    RunCreationHandler(*this);
}

TformMain::~TformMain() {
    // FormDestroy frees the mount and the alternate-key list while the parts are still alive; the
    // members are destroyed only after this body.
    FormDestroy();
    tk::Application& app = tk::Application::Instance();
    // The application's links to this window are removed, so nothing calls into it after it is
    // gone. The main-form pointer is cleared only when it is this window; the handler is always
    // cleared, since it captured this.
    if (app.MainForm() == this) app.SetMainForm(nullptr);
    app.onException = nullptr;
    if (formMain == this) formMain = nullptr;
}

void TformMain::FormCreate() {
    // The handler captures this; the destructor removes it again.
    tk::Application::Instance().onException = [this](tk::Control* Sender, const std::exception& E) {
        JclExceptionHandler(Sender, E);
    };
    Globals.uActualVersion = tk::GetPlatform().ProductVersion();
    SetCaption(kMainTitle);
    SetHeight(FORM_HEIGHT_RUN);
    SetWidth(FORM_WIDTH_RUN);
    // The window starts with no client, an empty read-only mount ID and all three sockets closed;
    // Initialize opens the sockets that are in use.
    Bridge.ForgetClient();
    edtMountID.SetText(L"");
    edtMountID.SetReadOnly(true);
    ServerSocketSlew.SetActive(false);
    ServerSocketSync.SetActive(false);
    ServerSocketCancel.SetActive(false);
    Globals.uCorvaneINIfileHasBeenDeleted = false;
    Globals.uFormIsMinimized = false;
    // The banner's HTML is loaded now, although the banner stays hidden until it is asked for.
    labUpdateStellariumNeeded.LoadFromString(kUpdateBannerHtml);
    // The list created here is filled in FormShow and freed in FormDestroy.
    Config.CreateAltKeyList();
    SetMenuBackgroundColor();
}

void TformMain::FormDestroy() {
    Bridge.FreeMount();
    Config.FreeAltKeyList();
    Brush.reset();
}

void TformMain::FormShow() {
    // Tag 0 marks the show as in progress. An early return after termination leaves it at 0, so
    // ShowCompleted stays false.
    SetTag(0);
    ActivateMainMenu(*this);
    tk::Application& app = tk::Application::Instance();
    // A missing folder or config.ini has been reported and the program ends: nothing more is read
    // or written.
    Globals.uPathStellariumConfig = GetStellariumConfigPath();
    if (app.Terminated()) return;
    Globals.uPathFilenameStellariumConfigFileIni = GetStellariumIniName();
    if (app.Terminated()) return;
    Globals.uPathFileNameCvaneIni = GetCorvaneIniName();
    Globals.uPathFileNameCvaneIniOptions = GetCorvaneIniOptionsName();
    Globals.uPathFilenameAltKeysTxt = GetCorvaneIniAltKeysName();
    Config.CheckTelescopesControlIsTrue(Globals.uPathFilenameStellariumConfigFileIni);
    Globals.uStellariumVersion = Config.GetStellariumVersionFromINI(Globals.uPathFilenameStellariumConfigFileIni);
    // The alternate-key lists are filled before the settings select an entry in each.
    Config.LoadAltKeyList(Globals.uPathFilenameAltKeysTxt);

    // Until the settings are read, the window's own place is the remembered one.
    Globals.uFormLeft = Left();
    Globals.uFormTop = Top();
    // Reading the settings may replace the place just stored with a remembered one.
    ReadCorvaneSettingsFromINI(*this);
    // The text weight follows the menu check that the settings have just restored.
    if (mnuBrightBoldText.Checked())
        BrightBoldText();
    else
        DimUnBoldText();
    // Colours are applied only after the settings have set the current ones.
    SetColors(Globals.uCurrentPanelColour, Globals.uCurrentBackgroundColour, Globals.uCurrentFontColour);

    // The flag stops a second diagnostic within one show; it is cleared at the end, so each later
    // show can run the diagnostic again unless the menu option disables it.
    if (!InitialDiagnosticHasBeenRun && !mnuDisableInitialDiagnostics.Checked()) {
        InitialDiagnosticHasBeenRun = true;
        Config.RunInitialDiagnostic();
    }
    // The key groups and the window take the layout of the stored management mode; this also
    // hides the banner the diagnostic may have shown.
    if (mnuAltKeysManagedByStellarium.Checked())
        Config.AdjustPositionsForStellariumManagedAltKeys();
    else
        Config.AdjustPositionsForCorvaneManagedAltKeys();
    Config.AdjustMainGrpBoxWidths();

    // Clamps the poll interval to 500 to 2000 ms: a stored 3000 becomes 2000, and 200 becomes 500.
    if (Timer1.Interval() < 500) Timer1.SetInterval(500);
    if (Timer1.Interval() > 2000) Timer1.SetInterval(2000);
    // A new version resets the colours and clears "Don't show this message again", so the
    // conditions are shown again below.
    if (Globals.uActualVersion != Globals.uVersionStoredOnINI) ResetOptionsForNewVersion();

    if (!cbDontShowThisMessageAgain.Checked()) DisplayIntroMsg();
    cbDontShowThisMessageAgain.SetVisible(true);
    // Once acknowledged, the working view opens directly and Initialize runs. Otherwise the
    // conditions view is shown, Initialize waits, and the current version is recorded as the
    // stored one.
    if (cbDontShowThisMessageAgain.Checked()) {
        Panel1.SetVisible(true);
        Panel1.SetAlign(tk::TAlign::Client);
        Panel1.BringToFront();
        Panel2.SetVisible(false);
        Initialize();
    } else {
        Globals.uVersionStoredOnINI = Globals.uActualVersion;
        ShowConditionsView();
    }
    if (!rbJNOW.Checked() && !rbJ2000.Checked()) rbJNOW.SetChecked(true);
    InitialDiagnosticHasBeenRun = false;
    SetTag(1);
}

void TformMain::ResetOptionsForNewVersion() {
    // After an upgrade, custom red on black becomes current, and the HTML font tag is set to the
    // same red.
    SetHeight(FORM_HEIGHT_RUN);
    mnuUseDefaultColours.SetChecked(false);
    mnuUseCustomColours.SetChecked(true);
    cbDontShowThisMessageAgain.SetChecked(false);
    Globals.uCurrentBackgroundColour = clBlack;
    Globals.uCurrentFontColour = clRed;
    Globals.uHTMLfontColour = L"<font color=red>";
}

void TformMain::JvToolBar1MouseEnter() {
    // The hook is optional: without it, entering the toolbar only activates the menu.
    if (MainWindowHooks().setForegroundWindow) MainWindowHooks().setForegroundWindow(*this);
    ActivateMainMenu(*this);
}

// The blank item only fills the menu bar, so a click on it does nothing.
void TformMain::mnuBlankClick() {}

void TformMain::mnuAboutClick() {
    DisplayAbout();
}

// ---- Initialize --------------------------------------------------------------------------------

void TformMain::Initialize() {
    ShowAllMenuItems();
    // Stellarium starts only when auto-start is checked and it is not already running.
    if (mnuAutoStartStellarium.Checked() && !IsStellariumRunning()) Process.RunStellarium();
    Bridge.CreateMount(edtMountID.Text());
    // Conflicting ports are resolved first, then every socket is closed. Each socket then gets its
    // edit's port, truncated to an integer, while closed, and only rows still in use are reopened
    // below.
    Config.CheckPortsAndUncheckUseIfAConflict();
    Bridge.DeactivateAllPorts();
    for (TCommandRow& c : Commands) c.ServerSocket.SetPort(TruncToInt(c.editPort.Value()));

    const std::wstring host = tk::GetPlatform().LocalHostName();
    // This text is replaced by a fuller one once the ports are open.
    esbarGeneralInfo.SetText(L"Address: " + host + L"   " + L"Corvane Version: " + Globals.uActualVersion);

    Panel1.SetVisible(true);
    Panel1.SetAlign(tk::TAlign::Client);
    Panel1.BringToFront();
    Panel2.SetVisible(false);
    for (tk::StatusLine* s : {&esbarGeneralInfo, &esbarScope, &esbarServerCancel, &esbarServerSync, &esbarServerSlew})
        s->SetVisible(true);

    // A row whose primary key is not used keeps its socket closed, and its box reads "Don't Use".
    for (TCommandRow& c : Commands) {
        if (c.cbUsePrimaryKey.Checked()) {
            Bridge.ActivatePort(c);
            c.cbUsePrimaryKey.SetCaption(L"Use");
        } else {
            c.cbUsePrimaryKey.SetCaption(L"Don't Use");
        }
    }

    esbarGeneralInfo.SetText(BuildTag(Globals.uActualVersion) + L" - Computer: " + host + L"   " + L" Version: " +
                             Globals.uActualVersion);

    try {
        cbConnect.SetEnabled(true);
        // Connecting is left to the check box; here it is only checked, and only when auto-connect
        // is on.
        if (mnuAutoConnecttoMount.Checked()) cbConnect.SetChecked(true);
    } catch (...) {
        // An auto-connect that fails has shown its own message; the working state is reached anyway.
    }
}

// ---- the window's answers to its parts ------------------------------------------------------

void TformMain::ShowUpdateBanner() {
    // Visibility is set from the option on every call, so checking the hide option hides a banner
    // already shown the next time this runs.
    labUpdateStellariumNeeded.SetVisible(!mnuHideUpdateMessage.Checked());
}

void TformMain::ListenOnUsedPorts() {
    Bridge.ActivateAllPorts();
}

void TformMain::InvalidateWindow() {
    Invalidate();
}

bool TformMain::ShowCompleted() {
    // FormShow lowers the tag as it starts and raises it as it ends.
    return Tag() != 0;
}

TColor TformMain::WindowColor() {
    return Color();
}

void TformMain::SetWindowWidth(int width) {
    SetWidth(width);
}

void TformMain::ShowAllMenuItems() {
    for (tk::MenuItem* m : {&mnuExit, &mnuOptions, &mnuAltKeys, &mnuDiagnostic, &mnuHelp, &mnuForceShutdown})
        m->SetVisible(true);
}

void TformMain::HideSomeMenuItems() {
    // Unlike ShowAllMenuItems, this shows the other four items but keeps Options and Alternate
    // Keys hidden.
    for (tk::MenuItem* m : {&mnuExit, &mnuDiagnostic, &mnuHelp, &mnuForceShutdown}) m->SetVisible(true);
    mnuOptions.SetVisible(false);
    mnuAltKeys.SetVisible(false);
}
