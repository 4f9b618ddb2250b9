/*
 * Reads, builds and writes the TelescopeControl JSON files in Stellarium's folder, and checks the
 * text and the slots that go into telescopes.json. LoadJsonObject is the one reader and sorts
 * every result into a TJsonLoad outcome. The version reader, CheckTelescopeEntry and, through its
 * callers, the update all decide from that outcome. PutTelescopeEntry and SetJsonVersionEntry edit
 * a json object in memory, and WriteTelescopesJson creates the folders and replaces the file with
 * it. The *Error checks look at the control texts before anything is written, and
 * CheckTelescopeEntry compares a slot already on disk with the controls.
 */
#include "stellarium_config/TelescopesJson.h"

#include <cmath>

#include "common/Datamodule.h"
#include "stellarium_process/ProcessRules.h"
#include "toolkit/CodePage.h"
#include "toolkit/Exceptions.h"
#include "toolkit/FileSys.h"

using nlohmann::json;

namespace {

// Every telescope the program serves asks Stellarium to wait this long (in microseconds) before
// it draws a reported position, and to connect as soon as it starts.
constexpr int kTelescopeDelay = 500000;

// null when the file is not an object, when the key is absent, or when its value is not an object;
// the Member readers below treat null as an empty slot.
const json* Slot(const json& file, const std::wstring& key) {
    if (!file.is_object()) return nullptr;
    auto it = file.find(WideToUtf8(key));
    return it != file.end() && it->is_object() ? &*it : nullptr;
}

// Members that are missing or of another type read as "", false and 0, so a slot a user edited by
// hand gives findings instead of errors.
std::wstring MemberText(const json* slot, const char* member) {
    if (!slot) return L"";
    auto it = slot->find(member);
    return it != slot->end() && it->is_string() ? Utf8ToWide(it->get<std::string>()) : L"";
}

bool MemberFlag(const json* slot, const char* member) {
    if (!slot) return false;
    auto it = slot->find(member);
    return it != slot->end() && it->is_boolean() && it->get<bool>();
}

// A float is truncated toward zero (4030.7 reads as 4030), so a port edited by hand with a
// fraction still compares as a whole number.
double MemberNumber(const json* slot, const char* member) {
    if (!slot) return 0;
    auto it = slot->find(member);
    if (it == slot->end() || !it->is_number()) return 0;
    return it->is_number_float() ? std::trunc(it->get<double>()) : it->get<double>();
}

// Blank when nothing is left after TrimBlanksAndControls.
bool IsBlank(const std::wstring& s) {
    return TrimBlanksAndControls(s).empty();
}

// C0 controls below 0x20, DEL and the C1 range up to 0x9F. A plain space is allowed here, so
// labels may contain blanks.
bool HoldsControl(const std::wstring& s) {
    for (wchar_t c : s)
        if (c < 0x20 || (c >= 0x7F && c <= 0x9F)) return true;
    return false;
}

// Like HoldsControl, but also counts the space 0x20, because a host name may not contain blanks.
bool HoldsBlankOrControl(const std::wstring& s) {
    for (wchar_t c : s)
        if (c <= 0x20 || (c >= 0x7F && c <= 0x9F)) return true;
    return false;
}

// Half of a UTF-16 pair standing alone (pasted, or read from a UTF-16 file) is no character:
// the text has no UTF-8 form, so telescopes.json could not hold it.
bool HoldsUnpairedSurrogate(const std::wstring& s) {
    // The encoder writes such a half as the three bytes of its code point, which UTF-8 forbids.
    return !tk::IsValidUtf8(WideToUtf8(s));
}

}  // namespace

// The file path is Stellarium's folder, then sTELESCOPES_JSON_FOLDER, then the file name.
std::wstring TelescopeControlFileName(const std::wstring& stellariumFolder, const std::wstring& name) {
    return tk::fs::JoinPath(tk::fs::JoinPath(stellariumFolder, sTELESCOPES_JSON_FOLDER), name);
}

// A directory at the file's path counts as Unreadable, not Missing, so callers do not start afresh
// over it. value changes only on Loaded.
TJsonLoad LoadJsonObject(const std::wstring& fileName, json& value) {
    if (!tk::fs::FileExists(fileName))
        return tk::fs::DirectoryExists(fileName) ? TJsonLoad::Unreadable : TJsonLoad::Missing;
    std::string bytes;
    if (!tk::fs::ReadFileBytes(fileName, bytes)) return TJsonLoad::Unreadable;
    // The parser itself keeps its nesting on the heap; the depth is watched as it goes.
    bool tooDeep = false;
    // The callback always returns true, so nothing is dropped from the parse; it only notes when
    // an object or array opens at kMaxJsonNesting or deeper.
    const json::parser_callback_t watchDepth = [&tooDeep](int depth, json::parse_event_t event, json&) {
        if ((event == json::parse_event_t::object_start || event == json::parse_event_t::array_start) &&
            depth >= kMaxJsonNesting)
            tooDeep = true;
        return true;
    };
    // With exceptions turned off, a syntax error yields a discarded value instead of a throw. It
    // is checked first, so broken text is NotJson even when it is also too deep.
    json parsed = json::parse(bytes, watchDepth, false);
    if (parsed.is_discarded()) return TJsonLoad::NotJson;
    if (tooDeep) return TJsonLoad::TooDeep;
    if (!parsed.is_object()) return TJsonLoad::NotObject;
    value = std::move(parsed);
    return TJsonLoad::Loaded;
}

// Empty when the file cannot be loaded as an object or its "version" is missing or not a string;
// CreateJSONVersionID refuses an empty result.
std::string ReadDeviceModelsVersion(const std::wstring& stellariumFolder) {
    json models;
    if (LoadJsonObject(TelescopeControlFileName(stellariumFolder, sDEVICE_MODELS_JSON_FILENAME), models) !=
        TJsonLoad::Loaded)
        return "";
    auto it = models.find("version");
    return it != models.end() && it->is_string() ? it->get<std::string>() : "";
}

bool StellariumWantsJsonVersion(const std::wstring& stellariumVersion) {
    const std::wstring& v = stellariumVersion.empty() ? sUNKNOWN : stellariumVersion;
    // Compared as text, not as numbers: "0.22" >= "0.13" holds because '2' > '1' at the third
    // character. An empty version is compared as sUNKNOWN.
    return v >= L"0.13";
}

// A non-object is replaced by an empty object first. The old "version" is always erased, so a
// Stellarium that does not want it gets no stale entry.
void SetJsonVersionEntry(json& js, const std::string& pluginVersion, const std::wstring& stellariumVersion) {
    if (!js.is_object()) js = json::object();
    js.erase("version");
    if (StellariumWantsJsonVersion(stellariumVersion)) js["version"] = pluginVersion;
}

// The whole slot under the key is replaced, so members added by hand to that slot are lost, while
// other slots stay. connection is "local" only for a host that equals LOCALHOST ignoring ASCII
// case. The port is truncated toward zero: 4030.9 becomes 4030.
void PutTelescopeEntry(json& js, const std::wstring& key, const TTelescopeEntry& entry) {
    if (!js.is_object()) js = json::object();
    json slot = json::object();
    slot["host_name"] = WideToUtf8(entry.host);
    slot["tcp_port"] = static_cast<long long>(std::trunc(entry.port));
    slot["connection"] = AsciiUpperCase(entry.host) == L"LOCALHOST" ? "local" : "remote";
    slot["equinox"] = entry.jnow ? "JNow" : "J2000";
    slot["delay"] = kTelescopeDelay;
    slot["name"] = WideToUtf8(entry.name);
    slot["connect_at_startup"] = true;
    js[WideToUtf8(key)] = std::move(slot);
}

std::string TelescopesJsonText(const json& js) {
    return js.dump(4, ' ', true) + "\n";
}

// The parent folder is created before the child. false when either cannot be made or the file
// cannot be replaced; a json that is not an object is written as {}.
bool WriteTelescopesJson(const std::wstring& stellariumFolder, const json& js) {
    const std::wstring modules = tk::fs::JoinPath(stellariumFolder, sTELESCOPES_MODULES_FOLDER);
    const std::wstring control = tk::fs::JoinPath(modules, sTELESCOPES_TELESCOPECONTROL_FOLDER);
    for (const std::wstring& folder : {modules, control})
        if (!tk::fs::DirectoryExists(folder) && !tk::fs::CreateDir(folder)) return false;
    return tk::fs::WriteFileReplace(TelescopeControlFileName(stellariumFolder, sTELESCOPES_JSON_FILENAME),
                                    TelescopesJsonText(js.is_object() ? js : json::object()));
}

// Only the first failing check is reported, in the order blank, ':', control characters, then
// unpaired surrogate.
std::wstring TelescopeLabelError(const std::wstring& label) {
    if (IsBlank(label))
        return L"The Telescope Label is blank: Stellarium ignores a telescope without a name.<br>"
               L"Please enter a label.";
    if (label.find(L':') != std::wstring::npos)
        return L"The Telescope Label must not contain ':' (Stellarium would take the telescope for an unknown "
               L"type and not load it).<br>Please change the label.";
    if (HoldsControl(label))
        return L"The Telescope Label contains control characters (such as a tab).<br>Please retype the label.";
    if (HoldsUnpairedSurrogate(label))
        return L"The Telescope Label contains an invalid character (half of a Unicode character pair).<br>"
               L"Please retype the label.";
    return L"";
}

std::wstring TelescopeHostError(const std::wstring& host) {
    if (IsBlank(host))
        return L"The Host is blank: Stellarium ignores a remote telescope without a host.<br>"
               L"Please enter a host such as localhost.";
    // ':' is checked before blanks, so "localhost:10001" is told that the port belongs under Port
    // Numbers.
    if (host.find(L':') != std::wstring::npos)
        return L"The Host must not contain ':' (a port is set under Port Numbers).<br>Please change the host.";
    if (HoldsBlankOrControl(host))
        return L"The Host must not contain blanks: Stellarium could not connect to it.<br>Please change the host.";
    if (HoldsUnpairedSurrogate(host))
        return L"The Host contains an invalid character (half of a Unicode character pair).<br>"
               L"Please retype the host.";
    return L"";
}

std::wstring TelescopeKeyError(const std::wstring& commandName, const std::wstring& key) {
    // Exactly one character from '1' to '9'; "", "0" and "10" are refused.
    if (key.size() == 1 && key[0] >= L'1' && key[0] <= L'9') return L"";
    return L"The " + commandName + L" Primary Key must be one digit from 1 to 9.<br>Please choose it from the list.";
}

std::wstring CheckTelescopeEntry(TCommand command, const std::wstring& fileName, const std::wstring& key,
                                 double port, bool jnow) {
    const TCommandDescription& t = Describe(command);
    json file;
    // Any load outcome other than Loaded gives only the command's notConfigured text, with no slot
    // findings.
    if (LoadJsonObject(fileName, file) != TJsonLoad::Loaded) return t.notConfigured;

    // A missing slot reads as all "", false and 0. For Sync this gives every finding: not
    // connecting at start-up, host "" that is not localhost, connection not remote, name not
    // matching, and port 0 not matching.
    const json* slot = Slot(file, key);
    const std::wstring equinox = MemberText(slot, "equinox");
    const bool connectAtStartup = MemberFlag(slot, "connect_at_startup");
    const std::wstring connection = MemberText(slot, "connection");
    const std::wstring host = MemberText(slot, "host_name");
    const std::wstring name = MemberText(slot, "name");
    const double tcpPort = MemberNumber(slot, "tcp_port");

    const std::wstring lead = std::wstring(L"<br> Telescope (") + t.name + L"): ";
    const std::wstring keyLead = lead + L"PrimaryKey ";
    std::wstring r;
    if (!connectAtStartup) r += lead + key + L" is not setup for connect at start up";
    // Equinox is checked only for the Slew slot; the other slots are not compared with the JNow
    // setting.
    if (command == TCommand::Slew && equinox != (jnow ? L"JNow" : L"J2000"))
        r += keyLead + key + L" Equinox in Stellarium config.ini does not match Corvane. " +
             L"Use the [Update Stellarium Configuration] button.";
    // The host is compared exactly with lowercase "localhost", unlike PutTelescopeEntry, which
    // ignores case.
    if (host != L"localhost") r += keyLead + key + L" host name is: " + host + L" not 'localhost'. is that correct?";
    if (host == L"localhost" && connection != L"local")
        r += keyLead + key + L" connection must be set to local if host is 'localhost'";
    if (host != L"localhost" && connection != L"remote")
        r += keyLead + key + L" connection must be set to remote if host not 'localhost'";
    const std::wstring upperName = AsciiUpperCase(name);
    // The Slew slot is named by the label, which can be anything, so it is flagged only when its
    // name is the sync or cancel telescope's name. Sync and Cancel must carry their own command
    // name, compared in ASCII uppercase.
    if (command == TCommand::Slew) {
        if (upperName == sSYNC_TELESCOPE_NAME) r += keyLead + key + L" appears to be setup for 'sync' not 'slew'";
        if (upperName == sCANCEL_TELESCOPE_NAME) r += keyLead + key + L" appears to be setup for 'cancel' not 'slew'";
    } else if (upperName != AsciiUpperCase(t.name)) {
        r += lead + key + L" appears to be setup for '" + name + L"' not '" + t.name + L"'";
    }
    // The slot's port, truncated, is compared with the control's value as a double.
    if (tcpPort != port) r += (command == TCommand::Slew ? keyLead : lead) + key + L" has a mismatch of TCP ports ";
    return r;
}
