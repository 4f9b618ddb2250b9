/*
 * Finds Stellarium's config.ini at start-up and edits it through StellariumIni documents.
 * EditConfigIni reads the file's bytes, hands the parsed document to an edit function built from
 * the helpers here, and writes the file back only when the edit returned true and the bytes
 * changed. CheckConfigIniUpdate returns the first input that ApplyTelescopeShortcuts could not
 * store, as message text. The two path lookups show a message that waits for OK and ask the
 * application to terminate when nothing is found.
 */
#include "stellarium_config/ConfigIni.h"

#include <cwctype>
#include <initializer_list>
#include <utility>

#include "common/Datamodule.h"
#include "dialogs/MessageDialog.h"
#include "stellarium_config/ConfigIniNames.h"
#include "toolkit/FileSys.h"
#include "toolkit/Form.h"
#include "toolkit/Text.h"

namespace {

// Both message variants get the same single OK button and start-up colours; waitForUser only
// chooses JlMsgHTML_NoTimer over JlMsgHTML.
void StartupColoursMessage(const std::wstring& text, const std::wstring& caption, int width, bool waitForUser) {
    (waitForUser ? JlMsgHTML_NoTimer : JlMsgHTML)(text, caption, width, dlBUTTON_OK, dlBUTTON_OK, clBtnFace, clWhite,
                                                  clGray, clBlack);
}

// The program ends after this message: it waits for OK, so that it can be read.
void ShowPathError(const std::wstring& text) {
    StartupColoursMessage(text, L"Config.ini path error", 400, true);
}

}  // namespace

void ShowInStartupColours(const std::wstring& text, const std::wstring& caption, int width) {
    StartupColoursMessage(text, caption, width, false);
}

// The empty path is still returned after Terminate has been asked for, so the caller gets it as
// well.
std::wstring GetStellariumConfigPath() {
    std::wstring result = tk::fs::ExcludeTrailingBackslash(Datamodule::FindStellariumUserFolder());
    if (result.empty()) {
        ShowPathError(
            L"Corvane cannot continue without the path to the Stellarium config.ini<br>Have you run and stopped "
            L"Stellarium at least once?");
        tk::Application::Instance().Terminate();
    }
    return result;
}

std::wstring GetStellariumIniName() {
    const std::wstring name = tk::fs::JoinPath(Globals.uPathStellariumConfig, sCONFIG_FILENAME);
    if (!tk::fs::FileExists(name)) {
        ShowPathError(Globals.uHTMLfontColour + L"<br>Cannot find Stellarium file: " +
                      tk::fs::JoinPath(Globals.uPathStellariumConfig, L"config.ini") +
                      L"<br><br> This is usually the case until you run and stop Stellarium at "
                      L"least once. " + L"You should also check that the path to the config.ini file is correct." +
                      L" " + L"Corvane will now stop to give you a chance start and stop Stellarium." + L"</font>");
        tk::Application::Instance().Terminate();
    }
    return name;
}

namespace stellarium_config {
namespace {

const std::wstring kTrue = L" true";
const std::wstring kFalse = L" false";

// Stops at the first value that cannot be written; the values written before it stay in doc, but
// EditConfigIni then writes nothing.
template <size_t N>
bool WriteShortcuts(StellariumIni& doc, const TKeyValue (&table)[N]) {
    for (const TKeyValue& kv : table)
        if (!doc.Write(sSHORTCUTS_SECTION, kv.key, kv.value)) return false;
    return true;
}

// Removal reports no failure, so this always returns true.
template <size_t N>
bool DeleteShortcuts(StellariumIni& doc, const TKeyValue (&table)[N]) {
    for (const TKeyValue& kv : table) doc.Remove(sSHORTCUTS_SECTION, kv.key);
    return true;
}

// Only the first character is tested: "5" and "5 (numpad)" pass, while "0", "" and "a5" fail.
bool IsPrimaryKeyDigit(const std::wstring& text) {
    return !text.empty() && text[0] != L'0' && tk::IsAsciiDigit(text[0]);
}

bool SetAll(StellariumIni& doc, const std::wstring& section,
            std::initializer_list<std::pair<const wchar_t*, std::wstring>> keys) {
    for (const auto& kv : keys)
        if (!doc.Write(section, kv.first, kv.second)) return false;
    return true;
}

// MAXIMIZED and CUSTOM match in any letter case, but the size form is split at the first lowercase
// 'x' only. For example, "1280x720" writes width 1280 and height 720 on screen 0 at 100,100, while
// "1280X720" changes nothing. Returns true when nothing is written.
bool ApplyWindow(StellariumIni& doc, const TStellariumWindow& w) {
    const std::wstring choice = AsciiUpperCase(w.winSize);
    if (choice == L"MAXIMIZED")
        return SetAll(doc, sVIDEO_SECTION, {{kFullscreen, kTrue}, {kScreenNumber, L"0"}, {kScreenX, L"0"},
                                            {kScreenY, L"0"}});
    if (choice == L"CUSTOM")
        return SetAll(doc, sVIDEO_SECTION,
                      {{kFullscreen, kFalse},
                       {kScreenX, std::to_wstring(w.x)},
                       {kScreenY, std::to_wstring(w.y)},
                       {kScreenH, std::to_wstring(w.h)},
                       {kScreenW, std::to_wstring(w.w)},
                       {kScreenNumber, std::to_wstring(w.screen)}});
    const size_t x = w.winSize.find(L'x');
    if (x == std::wstring::npos) return true;
    const std::wstring width = w.winSize.substr(0, x), height = w.winSize.substr(x + 1);
    // A hand-edited choice that names no size leaves Stellarium's window as it is.
    if (!tk::IsDigits(width) || !tk::IsDigits(height)) return true;
    return SetAll(doc, sVIDEO_SECTION,
                  {{kFullscreen, kFalse},
                   {kScreenNumber, L"0"},
                   {kScreenX, L"100"},
                   {kScreenY, L"100"},
                   {kScreenW, width},
                   {kScreenH, height}});
}

}  // namespace

// A switch that cannot be read counts as off.
bool TelescopeControlIsOn(const StellariumIni& doc) {
    std::wstring value;
    return doc.Read(sPLUGINS_AT_STARTUP, sTELESCOPECONTROL, value) && AsciiUpperCase(value) == L"TRUE";
}

// false covers two cases: the switch was already on, or the write failed.
bool ForceTelescopeControlOn(StellariumIni& doc) {
    if (TelescopeControlIsOn(doc)) return false;
    return doc.Write(sPLUGINS_AT_STARTUP, sTELESCOPECONTROL, kTrue);
}

// sUNKNOWN stands in when the main section has no version.
std::wstring VersionFromConfig(const StellariumIni& doc) {
    std::wstring version;
    return doc.Read(kMainSection, kVersionKey, version) ? version : sUNKNOWN;
}

// The default keys come from deleting the overrides, so Stellarium falls back to its own bindings.
bool SetDefaultSolarHourKeys(StellariumIni& doc) {
    return DeleteShortcuts(doc, kSolarHourKeys);
}

bool SetSolarHourKeysTo258(StellariumIni& doc) {
    return WriteShortcuts(doc, kSolarHourKeys);
}

bool RemoveFunctionKeyShortcuts(StellariumIni& doc) {
    return WriteShortcuts(doc, kFunctionKeyShortcuts);
}

bool RestoreFunctionKeyShortcuts(StellariumIni& doc) {
    return DeleteShortcuts(doc, kFunctionKeyShortcuts);
}

// "Ctrl+Alt+1" passes. "Page Up" fails on its blank, and any control or whitespace character fails
// as well.
bool IsAltKeyCodeStorable(const std::wstring& code) {
    if (code.empty()) return false;
    for (wchar_t c : code)
        if (c == L'#' || c == L';' || c == L' ' || c < 0x20 || std::iswspace(static_cast<wint_t>(c))) return false;
    return true;
}

// When the alternate keys are not managed by Corvane, nothing is checked. Otherwise the commands
// are checked in TCommand order, and only the first problem is reported. A command without an
// alternate key is checked only for its primary digit.
std::wstring CheckConfigIniUpdate(const TConfigIniUpdate& u) {
    if (!u.altKeysManagedByCorvane) return L"";
    for (size_t i = 0; i < u.commands.size(); ++i) {
        const TTelescopeShortcut& c = u.commands[i];
        const std::wstring name = Describe(static_cast<TCommand>(i)).name;
        if (!IsPrimaryKeyDigit(c.primaryKeyText))
            return L"The primary " + name + L" key \"" + c.primaryKeyText + L"\" is not a digit from 1 to 9.";
        if (!c.useAltKey) continue;
        if (!c.altKeySelected) return L"No alternate " + name + L" key is selected.";
        if (c.altKeyCode.empty())
            return L"The alternate " + name + L" key chosen has no key code in " + sALT_KEYS_FILENAME + L".";
        if (!IsAltKeyCodeStorable(c.altKeyCode))
            return L"The alternate " + name + L" key code \"" + c.altKeyCode +
                   L"\" holds a blank, \"#\" or \";\", which Stellarium cannot read in a shortcut.";
    }
    return L"";
}

// The telescopes section is removed only when it holds a key. The legacy flags, the window and the
// two plug-ins follow in that order, and && stops at the first failure.
bool ApplyTelescopeAndWindowKeys(StellariumIni& doc, const TConfigIniUpdate& u) {
    // Older Stellarium versions kept their telescopes here; the section goes with every part of it.
    if (doc.HoldsAnyKey(kTelescopesSection)) doc.RemoveSection(kTelescopesSection);
    for (const wchar_t* flag : kLegacyAstroFlags)
        if (!doc.Write(sASTRO_SECTION, flag, kFalse)) return false;
    return ApplyWindow(doc, u.window) &&
           SetAll(doc, sPLUGINS_AT_STARTUP, {{kOculars, kTrue}, {sTELESCOPECONTROL.c_str(), kTrue}});
}

// The key takes the primary text's first character. For example, primary "3" with alternate code
// "F5" writes actionMove_Telescope_To_Selection_3 = "Ctrl+3 F5", two blank-separated shortcuts.
// Without an alternate key, that line is removed.
bool ApplyTelescopeShortcuts(StellariumIni& doc, const TConfigIniUpdate& u) {
    for (const TTelescopeShortcut& c : u.commands) {
        const std::wstring d = c.primaryKeyText.substr(0, 1);
        if (c.useAltKey) {
            if (!doc.Write(sSHORTCUTS_SECTION, kMoveToSelection + d, L"Ctrl+" + d + L" " + c.altKeyCode))
                return false;
        } else {
            doc.Remove(sSHORTCUTS_SECTION, kMoveToSelection + d);
        }
    }
    return true;
}

bool ApplySolarHourKeys(StellariumIni& doc, bool useDefaultKeys) {
    return useDefaultKeys ? SetDefaultSolarHourKeys(doc) : SetSolarHourKeysTo258(doc);
}

// The bytes comparison means a no-op edit leaves the file untouched and reports Unchanged. A
// missing file is reported before any read and is never created.
TEditResult EditConfigIni(const std::wstring& fileName, const std::function<bool(StellariumIni&)>& edit) {
    if (!tk::fs::FileExists(fileName)) return TEditResult::Missing;
    std::string before;
    if (!tk::fs::ReadFileBytes(fileName, before)) return TEditResult::Failed;
    StellariumIni doc(before);
    if (!edit(doc)) return TEditResult::Failed;
    const std::string after = doc.Bytes();
    if (after == before) return TEditResult::Unchanged;
    return tk::fs::WriteFileReplace(fileName, after) ? TEditResult::Written : TEditResult::Failed;
}

}  // namespace stellarium_config
