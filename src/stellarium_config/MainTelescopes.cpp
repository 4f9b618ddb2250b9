// The main window's side of telescopes.json: gathering the slot values from the controls, the
// configuration diagnostic's checks, and the host and label edits.
#include "stellarium_config/MainTelescopes.h"

#include "app/Datamodule.h"
#include "app/Main.h"
#include "dialogs/uJlMsgHTML.h"
#include "stellarium_config/TelescopesJson.h"
#include "toolkit/Exceptions.h"

std::optional<nlohmann::json> js;

namespace {

using nlohmann::json;

const wchar_t* const kJsonErrorCaption = L"telescopes.json Error";

// The controls of one telescope slot.
struct TTelescopeDef {
    TTelescopeCommand command;
    const wchar_t* commandName;
    tk::CheckBox TformMain::*cbUsePrimaryKey;
    tk::ComboBox TformMain::*cmbPrimaryKey;
    tk::SpinEdit TformMain::*editPort;
    const wchar_t* fixedName;  // the slew slot carries the user's label instead
};

const TTelescopeDef kTelescopes[3] = {
    {TTelescopeCommand::Slew, L"Slew", &TformMain::cbUseSlewPrimaryKey, &TformMain::cmbSlewPrimaryKey,
     &TformMain::editPortSlew, nullptr},
    {TTelescopeCommand::Sync, L"Sync", &TformMain::cbUseSyncPrimaryKey, &TformMain::cmbSyncPrimaryKey,
     &TformMain::editPortSync, L"Sync"},
    {TTelescopeCommand::Cancel, L"Cancel", &TformMain::cbUseCancelPrimaryKey, &TformMain::cmbCancelPrimaryKey,
     &TformMain::editPortCancel, L"Cancel"},
};

json& Js() {
    if (!js) js.emplace(json::object());
    return *js;
}

void CreateSettings(TformMain& f, const TTelescopeDef& d) {
    if (!(f.*d.cbUsePrimaryKey).Checked()) return;
    const TTelescopeEntry entry{f.edtHost.Text(), (f.*d.editPort).Value(), f.rbJNOW.Checked(),
                                d.fixedName ? std::wstring(d.fixedName) : f.edtTelescopeLabel.Text()};
    PutTelescopeEntry(Js(), (f.*d.cmbPrimaryKey).Text(), entry);
}

std::wstring CheckSettings(TformMain& f, const TTelescopeDef& d, const std::wstring& folder) {
    if (!(f.*d.cbUsePrimaryKey).Checked()) return L"";
    return CheckTelescopeEntry(d.command, TelescopeControlFileName(folder, sTELESCOPES_JSON_FILENAME),
                               (f.*d.cmbPrimaryKey).Text(), (f.*d.editPort).Value(), f.rbJNOW.Checked());
}

}  // namespace

wchar_t LowCase(wchar_t ch) {
    return ch >= L'A' && ch <= L'Z' ? static_cast<wchar_t>(ch - L'A' + L'a') : ch;
}

void TformMain::BindTelescopesEvents() {
    edtHost.onKeyPress = [this](wchar_t& key) {
        edtHostKeyPress(key);
        return true;
    };
    edtHost.onChange = [this] { edtTelescopeLabelChange(); };
    edtTelescopeLabel.onChange = [this] { edtTelescopeLabelChange(); };
}

void TformMain::edtHostKeyPress(wchar_t& Key) {
    Key = LowCase(Key);
}

void TformMain::edtTelescopeLabelChange() {
    ShowUpdateBanner();
}

bool TformMain::ParseExistingJSON(const std::wstring& pStellariumConfigPath) {
    js.reset();
    const std::wstring file = TelescopeControlFileName(pStellariumConfigPath, sTELESCOPES_JSON_FILENAME);
    json loaded;
    switch (LoadJsonObject(file, loaded)) {
        case TJsonLoad::Loaded: js = std::move(loaded); return true;
        case TJsonLoad::Missing: js.emplace(json::object()); return true;
        case TJsonLoad::Unreadable:
            // Starting afresh here would replace the user's other telescopes with nothing.
            MsgInformationNoTimer(L"Corvane cannot read the Stellarium file<br>&nbsp;&nbsp;&nbsp;" + file +
                                      L"<br><br>and has left it unchanged. Close any program that may be using it, "
                                      L"then update the Stellarium configuration again.",
                                  kJsonErrorCaption, 450);
            return false;
        case TJsonLoad::NotJson:
        case TJsonLoad::NotObject: break;
    }
    MsgInformationNoTimer(L"The Stellarium file<br>&nbsp;&nbsp;&nbsp;" + file +
                              L"<br>does not hold valid JSON settings, so Corvane has left it unchanged.<br><br>"
                              L"Correct the file, or let Corvane clear it by answering Yes when asked whether to "
                              L"clear it, then update the Stellarium configuration again.",
                          kJsonErrorCaption, 450);
    return false;
}

std::wstring TformMain::GetJSONVersionID() {
    return Utf8ToWide(ReadDeviceModelsVersion(Globals.uPathStellariumConfig));
}

bool TformMain::CreateJSONVersionID() {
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
    SetJsonVersionEntry(Js(), WideToUtf8(version), Globals.uStellariumVersion);
    return true;
}

void TformMain::CreateJSONSlewSettings() {
    CreateSettings(*this, kTelescopes[0]);
}

void TformMain::CreateJSONSynchSettings() {
    CreateSettings(*this, kTelescopes[1]);
}

void TformMain::CreateJSONCancelSettings() {
    CreateSettings(*this, kTelescopes[2]);
}

bool TformMain::CheckTelescopeSettingsBeforeUpdate() {
    std::wstring errors;
    auto add = [&errors](const std::wstring& error) {
        if (error.empty()) return;
        if (!errors.empty()) errors += L"<br><br>";
        errors += error;
    };
    bool anyUsed = false;
    for (const TTelescopeDef& d : kTelescopes) {
        if (!(this->*d.cbUsePrimaryKey).Checked()) continue;
        anyUsed = true;
        add(TelescopeKeyError(d.commandName, (this->*d.cmbPrimaryKey).Text()));
        if (!d.fixedName) add(TelescopeLabelError(edtTelescopeLabel.Text()));
    }
    if (anyUsed) add(TelescopeHostError(edtHost.Text()));
    if (errors.empty()) return true;
    MsgInformationNoTimer(L"These settings cannot be sent to Stellarium:<br><br>" + errors + L"<br><br>" +
                              sTELESCOPES_JSON_FILENAME + L" has not been changed.",
                          kJsonErrorCaption, 450);
    return false;
}

bool TformMain::WriteStellariumSettingsToJSON(const std::wstring& pStellariumConfigPath) {
    if (!CheckTelescopeSettingsBeforeUpdate()) return false;
    if (!WriteTelescopesJson(pStellariumConfigPath, Js()))
        throw Exception(L"Unable to write to " +
                        TelescopeControlFileName(pStellariumConfigPath, sTELESCOPES_JSON_FILENAME));
    return true;
}

std::wstring TformMain::CheckJSONSlewSettings(const std::wstring& pStellariumConfigPath) {
    return CheckSettings(*this, kTelescopes[0], pStellariumConfigPath);
}

std::wstring TformMain::CheckJSONSyncSettings(const std::wstring& pStellariumConfigPath) {
    return CheckSettings(*this, kTelescopes[1], pStellariumConfigPath);
}

std::wstring TformMain::CheckJSONCancelSettings(const std::wstring& pStellariumConfigPath) {
    return CheckSettings(*this, kTelescopes[2], pStellariumConfigPath);
}
