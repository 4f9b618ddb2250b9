// The Stellarium configuration's side of telescopes.json: gathering the slot values from the
// controls, the configuration diagnostic's checks, and the host and label edits.
#include <nlohmann/json.hpp>

#include "common/Datamodule.h"
#include "dialogs/MessageDialog.h"
#include "stellarium_config/ConfigPanel.h"
#include "stellarium_config/TelescopesJson.h"
#include "toolkit/Exceptions.h"
#include "toolkit/Text.h"

namespace {

using nlohmann::json;

// The caption of the three telescopes.json error messages below: two in ParseExistingJSON and one
// in CheckTelescopeSettingsBeforeUpdate.
const wchar_t* const kJsonErrorCaption = L"telescopes.json Error";

// Writes nothing for a command whose box is unticked, so a slot already in js under its key stays
// as loaded. A ticked command's slot, keyed by the chosen primary key, replaces whatever was
// there. Host and equinox come from controls shared by all commands. The slot's name is the
// Telescope Label for a command described as named by the label, and the command's own name
// otherwise.
void CreateSettings(TMainControls& W, json& js, TCommand command) {
    const TCommandRow& row = W.Row(command);
    if (!row.cbUsePrimaryKey.Checked()) return;
    const TCommandDescription& d = Describe(command);
    const TTelescopeEntry entry{W.edtHost.Text(), row.editPort.Value(), W.rbJNOW.Checked(),
                                d.slotNamedByLabel ? W.edtTelescopeLabel.Text() : std::wstring(d.name)};
    PutTelescopeEntry(js, row.cmbPrimaryKey.Text(), entry);
}

// Empty for an unticked command. Otherwise the slot is read from the telescopes.json under the
// given folder, and every difference from the controls comes back as HTML text.
std::wstring CheckSettings(TMainControls& W, TCommand command, const std::wstring& folder) {
    const TCommandRow& row = W.Row(command);
    if (!row.cbUsePrimaryKey.Checked()) return L"";
    return CheckTelescopeEntry(command, TelescopeControlFileName(folder, sTELESCOPES_JSON_FILENAME),
                               row.cmbPrimaryKey.Text(), row.editPort.Value(), W.rbJNOW.Checked());
}

}  // namespace

// Keeps references only, so the controls and the shell must outlive the panel.
TConfigPanel::TConfigPanel(TMainControls& controls, TMainShell& shell) : W(controls), Shell(shell) {}

TConfigPanel::~TConfigPanel() = default;

void TConfigPanel::BindTelescopesEvents() {
    // Both the host and the label go into every written slot, so editing either one shows the
    // update banner.
    W.edtHost.onKeyPress = [this](wchar_t& key) {
        edtHostKeyPress(key);
        return true;
    };
    W.edtHost.onChange = [this] { edtTelescopeLabelChange(); };
    W.edtTelescopeLabel.onChange = [this] { edtTelescopeLabelChange(); };
}

void TConfigPanel::edtHostKeyPress(wchar_t& Key) {
    // Key is replaced in place before the edit gets it, so a typed host arrives as LowCase makes
    // it.
    Key = LowCase(Key);
}

void TConfigPanel::edtTelescopeLabelChange() {
    Shell.ShowUpdateBanner();
}

// js is emptied first, so on false it holds a null json, not what it held before. A missing file
// gives an empty object and true, so the first update starts with no slots.
bool TConfigPanel::ParseExistingJSON(const std::wstring& pStellariumConfigPath, json& js) {
    js = json();
    const std::wstring file = TelescopeControlFileName(pStellariumConfigPath, sTELESCOPES_JSON_FILENAME);
    json loaded;
    switch (LoadJsonObject(file, loaded)) {
        case TJsonLoad::Loaded: js = std::move(loaded); return true;
        case TJsonLoad::Missing: js = json::object(); return true;
        // Covers a read failure and also a directory standing where the file should be.
        case TJsonLoad::Unreadable:
            // Starting afresh here would replace the user's other telescopes with nothing.
            MsgInformationNoTimer(L"Corvane cannot read the Stellarium file<br>&nbsp;&nbsp;&nbsp;" + file +
                                      L"<br><br>and has left it unchanged. Close any program that may be using it, "
                                      L"then update the Stellarium configuration again.",
                                  kJsonErrorCaption, 450);
            return false;
        // These three outcomes share the message after the switch.
        case TJsonLoad::NotJson:
        case TJsonLoad::NotObject:
        case TJsonLoad::TooDeep: break;
    }
    MsgInformationNoTimer(L"The Stellarium file<br>&nbsp;&nbsp;&nbsp;" + file +
                              L"<br>does not hold valid JSON settings, so Corvane has left it unchanged.<br><br>"
                              L"Correct the file, or let Corvane clear it by answering Yes when asked whether to "
                              L"clear it, then update the Stellarium configuration again.",
                          kJsonErrorCaption, 450);
    return false;
}

// Reads the version from the device models file in Globals.uPathStellariumConfig. Empty when that
// file cannot be loaded or has no string "version".
std::wstring TConfigPanel::GetJSONVersionID() {
    return Utf8ToWide(ReadDeviceModelsVersion(Globals.uPathStellariumConfig));
}

// On false js is left unchanged and the update stops before any slot is written.
bool TConfigPanel::CreateJSONVersionID(json& js) {
    const std::wstring version = GetJSONVersionID();
    if (version.empty()) {
        JlMsgHTML_NoTimer(
            Globals.uHTMLfontColour + L"Cannot initialize the " + sTELESCOPES_JSON_FILENAME +
                L" interface file since " + L"Corvane cannot read the version ID from " + sDEVICE_MODELS_JSON_FILENAME +
                L" " + L"file.<br><br>" + L"Corvane has now corrected this option setting but<br>" +
                L"you will need to start and stop Stellarium one more time.",
            L"Error", 600, dlBUTTON_OK, dlBUTTON_OK, Globals.uCurrentBackgroundColour, Globals.uCurrentBackgroundColour,
            Globals.uCurrentBackgroundColour, Globals.uCurrentFontColour);
        return false;
    }
    // Removes any old "version" and writes the new one only when Stellarium's version is "0.13" or
    // above by text comparison.
    SetJsonVersionEntry(js, WideToUtf8(version), Globals.uStellariumVersion);
    return true;
}

// The update calls slew, then sync, then cancel; when two ticked commands share a primary key, the
// later command's slot replaces the earlier one in js.
void TConfigPanel::CreateJSONSlewSettings(json& js) {
    CreateSettings(W, js, TCommand::Slew);
}

void TConfigPanel::CreateJSONSynchSettings(json& js) {
    CreateSettings(W, js, TCommand::Sync);
}

void TConfigPanel::CreateJSONCancelSettings(json& js) {
    CreateSettings(W, js, TCommand::Cancel);
}

// Collects every finding instead of stopping at the first. Example: Slew ticked with key "10" and
// a blank host gives the key message and the host message, separated by a blank line. Returns true
// with no dialog when nothing is found.
bool TConfigPanel::CheckTelescopeSettingsBeforeUpdate() {
    std::wstring errors;
    auto add = [&errors](const std::wstring& error) {
        if (error.empty()) return;
        if (!errors.empty()) errors += L"<br><br>";
        errors += error;
    };
    bool anyUsed = false;
    for (const TCommandRow& row : W.Commands) {
        if (!row.cbUsePrimaryKey.Checked()) continue;
        anyUsed = true;
        const TCommandDescription& d = Describe(row.command);
        add(TelescopeKeyError(d.name, row.cmbPrimaryKey.Text()));
        // The label is checked only for a ticked command whose slot carries the label as its name.
        if (d.slotNamedByLabel) add(TelescopeLabelError(W.edtTelescopeLabel.Text()));
    }
    // The host is checked once, and only when at least one command is ticked, since it appears
    // only in written slots.
    if (anyUsed) add(TelescopeHostError(W.edtHost.Text()));
    if (errors.empty()) return true;
    MsgInformationNoTimer(L"These settings cannot be sent to Stellarium:<br><br>" + errors + L"<br><br>" +
                              sTELESCOPES_JSON_FILENAME + L" has not been changed.",
                          kJsonErrorCaption, 450);
    return false;
}

// Runs the checks again, so a direct caller cannot write rejected slots. Returns false after the
// checks' own message, throws when the folders or the file cannot be written, and otherwise
// returns true.
bool TConfigPanel::WriteStellariumSettingsToJSON(const std::wstring& pStellariumConfigPath, const json& js) {
    if (!CheckTelescopeSettingsBeforeUpdate()) return false;
    // A document that is no object yet is written as an empty one.
    if (!WriteTelescopesJson(pStellariumConfigPath, js))
        throw Exception(L"Unable to write to " +
                        TelescopeControlFileName(pStellariumConfigPath, sTELESCOPES_JSON_FILENAME));
    return true;
}

// pStellariumConfigPath is Stellarium's folder; the file read is its telescopes.json, not the json
// held in memory.
std::wstring TConfigPanel::CheckJSONSlewSettings(const std::wstring& pStellariumConfigPath) {
    return CheckSettings(W, TCommand::Slew, pStellariumConfigPath);
}

std::wstring TConfigPanel::CheckJSONSyncSettings(const std::wstring& pStellariumConfigPath) {
    return CheckSettings(W, TCommand::Sync, pStellariumConfigPath);
}

std::wstring TConfigPanel::CheckJSONCancelSettings(const std::wstring& pStellariumConfigPath) {
    return CheckSettings(W, TCommand::Cancel, pStellariumConfigPath);
}
