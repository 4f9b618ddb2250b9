// The Stellarium configuration's alternate-key commands: who manages the alternate keys, the
// layout of the key groups that goes with it, and the three alternate-key lists.
#include "common/MainHooks.h"
#include "dialogs/MessageDialog.h"
#include "stellarium_config/AlternateKeys.h"
#include "stellarium_config/ConfigPanel.h"

namespace {

// Caption and width shared by every message in this file.
const std::wstring kAltKeysCaption = L"Alternate Keys management";
constexpr int kAltKeysMsgWidth = 320;

// Snapshot of the three key groups' current left edges and widths and of the alternate group's
// visibility. It is the input to the layout functions.
TKeyGroupsLayout KeyGroups(const TMainControls& f) {
    TKeyGroupsLayout g;
    g.portsLeft = f.grpPortNumbers.Left();
    g.portsWidth = f.grpPortNumbers.Width();
    g.primaryLeft = f.grpPrimaryKeys.Left();
    g.primaryWidth = f.grpPrimaryKeys.Width();
    g.altLeft = f.grpAltKeys.Left();
    g.altWidth = f.grpAltKeys.Width();
    g.altVisible = f.grpAltKeys.Visible();
    return g;
}

// Writes back only the alternate group's visibility and the three left edges. Group widths are not
// applied here; the main boxes get their width in AdjustMainGrpBoxWidths.
void ApplyKeyGroups(TMainControls& f, const TKeyGroupsLayout& g) {
    f.grpAltKeys.SetVisible(g.altVisible);
    f.grpPortNumbers.SetLeft(g.portsLeft);
    f.grpPrimaryKeys.SetLeft(g.primaryLeft);
    f.grpAltKeys.SetLeft(g.altLeft);
}

// Checks the chosen mode's item and lays the key groups out for it, then says what changed; a
// click on the mode already chosen changes nothing and says so.
void ChooseAltKeysMode(TConfigPanel& panel, tk::MenuItem& chosen, tk::MenuItem& other,
                       void (TConfigPanel::*adjustPositions)(), const std::wstring& changedText) {
    // Default text, kept when the clicked mode is already checked.
    std::wstring text = L"This option is already enabled.";
    // The two items act as an exclusive pair: checking one unchecks the other.
    if (!chosen.Checked()) {
        chosen.SetChecked(true);
        other.SetChecked(false);
        (panel.*adjustPositions)();
        // Runs after the layout step because MainGroupBoxWidth reads the positions that step has
        // just applied.
        panel.AdjustMainGrpBoxWidths();
        text = changedText;
    }
    // Shown in both cases, so every click gets a message.
    MsgReportNoBeep(text, kAltKeysCaption, kAltKeysMsgWidth);
}

}  // namespace

// Each handler captures this panel and forwards the click to the matching method.
void TConfigPanel::BindAltKeysEvents() {
    W.mnuAboutAlternateKeys.onClick = [this] { mnuAboutAlternateKeysClick(); };
    W.mnuAltKeysManagedByStellarium.onClick = [this] { mnuAltKeysManagedByStellariumClick(); };
    W.mnuAltKeysManagedByCorvane.onClick = [this] { mnuAltKeysManagedByCorvaneClick(); };
}

// Must run before LoadAltKeyList or FillAltKeyLists, both of which dereference AltKeyOptions.
void TConfigPanel::CreateAltKeyList() {
    AltKeyOptions = std::make_unique<TStringList>();
}

// Comment lines are stripped before the lists are filled, so every combo entry corresponds to one
// list entry at the same index.
void TConfigPanel::LoadAltKeyList(const std::wstring& fileName) {
    LoadStrWithCommentsRemoved(*AltKeyOptions, fileName);
    FillAltKeyLists();
}

// Leaves AltKeyOptions null. FillAltKeyLists dereferences it, so it must not run again until
// CreateAltKeyList has.
void TConfigPanel::FreeAltKeyList() {
    AltKeyOptions.reset();
}

// Each row's combo loses its text and items, then receives every entry's name in list order. A
// combo's ItemIndex therefore indexes AltKeyOptions too, which AltKeyCodeAt relies on when
// settings are gathered.
void TConfigPanel::FillAltKeyLists() {
    for (TCommandRow& row : W.Commands) {
        tk::ComboBox& list = row.cmbAltKey;
        list.SetText(L"");
        list.ClearItems();
        for (int i = 0; i < AltKeyOptions->Count(); ++i) list.AddItem(AltKeyOptions->Names(i));
    }
}

// Information only; it changes no setting and no layout.
void TConfigPanel::mnuAboutAlternateKeysClick() {
    MsgReportNoBeep(L"Stellarium has a feature that allows assignment of various "
                    L"shortcut keys to many tasks. Many, but not all, keys have been "
                    L"pre-assigned. This leaves a few unassigned keys that you can use "
                    L"as alternate ways to control your telescope. You could assign, "
                    L"as an example, the function key F9 to slew the telescope. Then "
                    L"either Crtl+1 or F9 will initiate the slew.<br><br>"
                    L"The major advantage of adding alternative keys is the fact that "
                    L"you can use a single key needing only one hand rather than the "
                    L"usual Ctrl + number key. In addition, if you are using a full size "
                    L"keyboard, you could use keys in the numeric pad area that are "
                    L"easier to access.<br><br>"
                    L"The Alt key menu provides several options.  Just remember to "
                    L"stop/start Stellarium and Corvane after all changes have "
                    L"been made. ",
                    kAltKeysCaption, kAltKeysMsgWidth);
}

void TConfigPanel::mnuAltKeysManagedByStellariumClick() {
    // Every click, also on the mode already chosen: each box that changes closes its port.
    for (TCommandRow& row : W.Commands) row.cbUseAltKey.SetChecked(false);
    // The Stellarium item is the one to check and the Corvane item the one to clear; the
    // Stellarium layout is applied only when the mode actually changes.
    ChooseAltKeysMode(*this, W.mnuAltKeysManagedByStellarium, W.mnuAltKeysManagedByCorvane,
                      &TConfigPanel::AdjustPositionsForStellariumManagedAltKeys,
                      L"You are changing to the Stellarium management of alternate keys. "
                      L"It is recommended that you now use the menu option:<br>"
                      L"&nbsp;&nbsp;&nbsp;Options | Delete INI files<br>"
                      L"and then stop and restart Stellarium.  This will setup Stellarium "
                      L"with a default config.ini file removing any previously Corvane "
                      L"managed alternate keys.  You can then, if you wish, setup alternate "
                      L"keys manually.");
}

// The alternate "Use" boxes are left as they are: they stay unchecked until the user checks them.
void TConfigPanel::mnuAltKeysManagedByCorvaneClick() {
    // Mirror of the Stellarium case, with the roles of the two items and the layout swapped.
    ChooseAltKeysMode(*this, W.mnuAltKeysManagedByCorvane, W.mnuAltKeysManagedByStellarium,
                      &TConfigPanel::AdjustPositionsForCorvaneManagedAltKeys,
                      L"You can now select from the possible alternate keys that can be managed by Corvane.");
}

void TConfigPanel::AdjustPositionsForStellariumManagedAltKeys() {
    // The new layout is computed from the groups' current positions, so it depends on the layout
    // in place before the switch.
    ApplyKeyGroups(W, StellariumManagedLayout(KeyGroups(W)));
}

void TConfigPanel::AdjustPositionsForCorvaneManagedAltKeys() {
    ApplyKeyGroups(W, CorvaneManagedLayout(KeyGroups(W)));
}

// All three main group boxes take grpStellariumConfig's width, and the window is that width plus
// WIDTH_ADJUSTMENT. The update label is hidden as part of every relayout.
void TConfigPanel::AdjustMainGrpBoxWidths() {
    W.grpStellariumConfig.SetWidth(MainGroupBoxWidth(KeyGroups(W)));
    W.grpStartStellarium.SetWidth(W.grpStellariumConfig.Width());
    W.grpAscom.SetWidth(W.grpStellariumConfig.Width());
    W.labUpdateStellariumNeeded.SetVisible(false);
    Shell.SetWindowWidth(W.grpStellariumConfig.Width() + WIDTH_ADJUSTMENT);
}
