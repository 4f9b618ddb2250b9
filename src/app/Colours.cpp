// The main window's colours and text weight: the colour schemes of the Options menu, the
// custom colours and "Use Bright Bold Text".
#include <initializer_list>
#include <vector>

#include "app/Main.h"
#include "common/Datamodule.h"
#include "common/MainHooks.h"
#include "dialogs/DialogColours.h"

namespace {

// Each command's label, port, key lists and "Use" boxes, slew first.
void AppendCommandControls(std::vector<tk::Control*>& v, TformMain& f) {
    // Six controls per command row, in this order, for each row in the order f.Commands holds
    // them.
    for (TCommandRow& c : f.Commands)
        v.insert(v.end(), {&c.labPortNumber, &c.editPort, &c.cmbPrimaryKey, &c.cmbAltKey, &c.cbUsePrimaryKey,
                           &c.cbUseAltKey});
}

// The controls whose colours a scheme sets, in the order it sets them.
std::vector<tk::Control*> ColouredControls(TformMain& f) {
    // This list also takes btnAckOpeningMsg and cbDontShowThisMessageAgain, which WeightedControls
    // leaves out, so those two get colours but never a weight change.
    std::vector<tk::Control*> v = {&f.edtMountID,       &f.cbConnect,          &f.rbJ2000,
                                   &f.rbJNOW,           &f.btnSelectMount,     &f.btnStartStellarium,
                                   &f.labTelecopeLabel, &f.labHost,            &f.edtTelescopeLabel,
                                   &f.btnSetupStellarium};
    AppendCommandControls(v, f);
    v.insert(v.end(), {&f.edtHost, &f.esbarGeneralInfo, &f.esbarServerSlew, &f.esbarServerSync, &f.esbarServerCancel,
                       &f.esbarScope, &f.btnAckOpeningMsg, &f.cbDontShowThisMessageAgain});
    return v;
}

// The 34 controls whose text weight "Use Bright Bold Text" switches, in the order it switches them.
std::vector<tk::Control*> WeightedControls(TformMain& f) {
    // 8 controls here and 8 appended below, plus 6 per command row, so the stated 34 holds when
    // Commands has three rows.
    std::vector<tk::Control*> v = {&f.edtMountID, &f.btnSelectMount,     &f.cbConnect,        &f.rbJ2000,
                                   &f.rbJNOW,     &f.btnStartStellarium, &f.labTelecopeLabel, &f.edtTelescopeLabel};
    AppendCommandControls(v, f);
    v.insert(v.end(), {&f.labHost, &f.edtHost, &f.btnSetupStellarium, &f.esbarServerSlew, &f.esbarServerSync,
                       &f.esbarServerCancel, &f.esbarScope, &f.esbarGeneralInfo});
    return v;
}

// The small groups inside grpStellariumConfig take its caption font, as children that keep their
// parent's font do.
void FollowStellariumConfigFont(TformMain& f) {
    // Copies both the colour and the weight from grpStellariumConfig, so it must run after that
    // group's font is set. SetColors and BrightBoldText call it last for that reason.
    for (tk::GroupBox* g : {&f.grpPortNumbers, &f.grpPrimaryKeys, &f.grpAltKeys}) {
        g->SetFontColor(f.grpStellariumConfig.Font().color);
        g->SetFontBold(f.grpStellariumConfig.Font().bold);
    }
}

}  // namespace

// ---- colours and text weight -------------------------------------------------------------------

void TformMain::SetColors(TColor pPanelFontColor, TColor pBackgroundColor, TColor pFontColor) {
    // Parameter order is panel font colour, background, font colour. Only grpStartStellarium takes
    // the panel font colour.
    SetColor(pBackgroundColor);
    SetFontColor(pFontColor);
    MainMenu1.Refresh();
    // The messages show the tag's text on the current background.
    Globals.uHTMLfontColour = SetHTMLFontColourStr(pFontColor, Globals.uCurrentBackgroundColour);
    HtmlCredit2.defaultBackground = pBackgroundColor;
    HtmlCredit2.Invalidate();
    JvToolBar1.SetColor(pBackgroundColor);
    grpStartStellarium.SetFontColor(pPanelFontColor);
    grpAscom.SetFontColor(pFontColor);
    grpStellariumConfig.SetFontColor(pFontColor);
    // Each listed control takes both the background and the font colour.
    for (tk::Control* c : ColouredControls(*this)) {
        c->SetColor(pBackgroundColor);
        c->SetFontColor(pFontColor);
    }
    // What keeps the window's colour: the working view, its groups and the radio frame.
    for (tk::Control* c : std::initializer_list<tk::Control*>{&Panel1, &grpAscom, &GroupBox1, &grpStartStellarium,
                                                              &grpStellariumConfig, &grpPortNumbers,
                                                              &grpPrimaryKeys, &grpAltKeys})
        c->SetColor(pBackgroundColor);
    // Panel1's text takes the font colour after the loop has set its background.
    Panel1.SetFontColor(pFontColor);
    FollowStellariumConfigFont(*this);
}

void TformMain::BrightBoldText() {
    // The two groups are made bold before FollowStellariumConfigFont, so the small groups inside
    // grpStellariumConfig copy the bold weight.
    grpAscom.SetFontBold(true);
    grpStellariumConfig.SetFontBold(true);
    FollowStellariumConfigFont(*this);
    for (tk::Control* c : WeightedControls(*this)) c->SetFontBold(true);
}

void TformMain::DimUnBoldText() {
    // Turns off bold only on the weighted controls.
    for (tk::Control* c : WeightedControls(*this)) c->SetFontBold(false);
}

void TformMain::SetMenuBackgroundColor() {
    // The brush is created on the first call and reused afterwards; every call repaints the menu
    // with the current background global.
    if (!Brush) Brush = std::make_unique<TMenuBrush>();
    Brush->Color = Globals.uCurrentBackgroundColour;
    MainMenu1.SetBackgroundColor(Brush->Color);
}

void TformMain::FormPaint() {
    // Each paint applies the menu background again, so it follows any change of scheme.
    SetMenuBackgroundColor();
}

void TformMain::mnuUseDefaultColoursClick() {
    mnuUseDefaultColours.SetChecked(true);
    mnuUseCustomColours.SetChecked(false);
    // Sets the current background and font globals before SetColors, which builds the HTML colour
    // tag from the background global.
    Globals.uCurrentBackgroundColour = 1;
    Globals.uCurrentFontColour = InvertColor(1);
    SetColors(clWindowText, 1, clWhite);
}

void TformMain::mnuUseCustomColoursClick() {
    mnuUseDefaultColours.SetChecked(false);
    mnuUseCustomColours.SetChecked(true);
    Globals.uCurrentBackgroundColour = Globals.uCustomBackgroundColour;
    Globals.uCurrentFontColour = Globals.uCustomFontColour;
    SetColors(Globals.uCustomPanelColour, Globals.uCustomBackgroundColour, Globals.uCustomFontColour);
}

// Black and red become both the custom colours and the current ones, so a later "Use Custom
// Colours" restores this same scheme.
void TformMain::mnuSetCustomColoursToBlackAndRedClick() {
    mnuUseDefaultColours.SetChecked(false);
    mnuUseCustomColours.SetChecked(true);
    Globals.uCustomPanelColour = clRed;
    Globals.uCustomBackgroundColour = clBlack;
    Globals.uCustomFontColour = clRed;
    Globals.uCurrentBackgroundColour = clBlack;
    Globals.uCurrentFontColour = clRed;
    SetColors(clRed, clBlack, clRed);
}

void TformMain::mnuSetCustomFontColorClick() {
    TColor chosen = clBlack;
    auto& run = MainWindowHooks().executeColorDialog;
    // With no dialog hook set, or when the dialog returns false, nothing changes. clBlack is the
    // colour the dialog is given to start from.
    if (!run || !run(chosen)) return;
    Globals.uCustomFontColour = chosen;
    Globals.uCurrentFontColour = chosen;
    SetColors(Globals.uCustomPanelColour, Globals.uCustomBackgroundColour, chosen);
}

void TformMain::mnuSetCustomBackgroundColourClick() {
    TColor chosen = clBlack;
    auto& run = MainWindowHooks().executeColorDialog;
    if (!run || !run(chosen)) return;
    // A chosen background also becomes the panel font colour.
    Globals.uCustomPanelColour = chosen;
    Globals.uCustomBackgroundColour = chosen;
    Globals.uCurrentBackgroundColour = chosen;
    SetColors(chosen, chosen, Globals.uCustomFontColour);
}

void TformMain::mnuBrightBoldTextClick() {
    // Toggles the tick first, then applies the weight that matches the new state.
    mnuBrightBoldText.SetChecked(!mnuBrightBoldText.Checked());
    if (mnuBrightBoldText.Checked())
        BrightBoldText();
    else
        DimUnBoldText();
}

