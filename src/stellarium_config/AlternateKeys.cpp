#include "stellarium_config/AlternateKeys.h"

#include "common/Datamodule.h"
#include "dialogs/MessageDialog.h"
#include "toolkit/Exceptions.h"
#include "toolkit/FileSys.h"
#include "toolkit/IniFile.h"

namespace {

void SetDefaultLines(TStringList& pStr) {
    pStr.Clear();
    for (const std::wstring& line : DefaultAltKeysLines()) pStr.Add(line);
}

// Drops the comments. Every other line stays an entry in its place, a blank line or one without a
// code included: the settings store the chosen entry by its position, so a line that went would
// make a stored position name another key. The update refuses an entry whose code cannot be
// written (IsAltKeyCodeStorable).
void RemoveComments(TStringList& pStr) {
    TStringList kept;
    kept.NameValueSeparator = pStr.NameValueSeparator;
    for (int i = 0; i < pStr.Count(); ++i)
        if (pStr.Strings(i).find(L"::") == std::wstring::npos) kept.Add(pStr.Strings(i));
    pStr = kept;
}

}  // namespace

const std::vector<std::wstring>& DefaultAltKeysLines() {
    static const std::vector<std::wstring> lines = {
        L":: Information:",
        L":: Comments in this file are preceeded with ::",
        L":: Each line after the comments, represents a plain language text",
        L":: description followed by the shortcut key code used by Stellarium.",
        L":: The = sign must be used between the text and the code.",
        L":: The format is:",
        L":: Text description=keycode",
        L":: Such as:",
        L":: Num Enter=Enter",
        L":: Plus key=+",
        L":: ",
        L":: If you add additional codes, you must be sure to select",
        L":: codes not already assigned in Stellarium.",
        L"Num Enter=Enter",
        L"+ key=+",
        L"Zero key=0",
        L"F8 key=F8",
        L"F9 key=F9",
        L"Unshifted ~=`",
    };
    return lines;
}

void LoadDefaultDataAndSave(TStringList& pStr, const std::wstring& pFilePathAndName) {
    SetDefaultLines(pStr);
    std::string bytes;
    for (int i = 0; i < pStr.Count(); ++i) bytes += WideToUtf8(pStr.Strings(i)) + "\r\n";
    tk::fs::WriteFileReplace(pFilePathAndName, bytes);
}

TAltKeysLoad LoadAltKeyOptions(TStringList& pStr, const std::wstring& pFilePathAndName) {
    TAltKeysLoad result = TAltKeysLoad::Read;
    std::string bytes;
    if (tk::fs::ReadFileBytes(pFilePathAndName, bytes)) {
        pStr.Clear();
        // Read as the settings file is: UTF-16 after its byte-order mark, else line by line UTF-8
        // when valid (a UTF-8 mark dropped) or the ANSI code page, as an editor's ANSI file is written.
        for (const std::wstring& line : tk::IniDocument(bytes).LineTexts()) pStr.Add(line);
    } else if (tk::fs::FileExists(pFilePathAndName)) {
        // The user's own codes may be in there: never replace them with the defaults.
        SetDefaultLines(pStr);
        result = TAltKeysLoad::Unreadable;
    } else {
        LoadDefaultDataAndSave(pStr, pFilePathAndName);
        result = tk::fs::FileExists(pFilePathAndName) ? TAltKeysLoad::DefaultsWritten : TAltKeysLoad::DefaultsOnly;
    }
    RemoveComments(pStr);
    return result;
}

void LoadStrWithCommentsRemoved(TStringList& pStr, const std::wstring& pFilePathAndName) {
    if (LoadAltKeyOptions(pStr, pFilePathAndName) != TAltKeysLoad::Unreadable) return;
    JlMsgHTML(Globals.uHTMLfontColour + L"Cannot read the alternate keys file:<br>" + pFilePathAndName +
                  L"<br><br>The default alternate keys are offered until Corvane is restarted with a readable "
                  L"file. The file has been left as it is." + L"</font>",
              L"Alternate Keys management", 400, dlBUTTON_OK, dlBUTTON_OK, clBtnFace, clWhite, clGray, clBlack);
}

bool AltKeyCodeAt(const TStringList* options, int index, std::wstring& code) {
    if (!options || index < 0 || index >= options->Count()) return false;
    code = options->ValueFromIndex(index);
    return true;
}

TKeyGroupsLayout StellariumManagedLayout(TKeyGroupsLayout g) {
    g.altVisible = false;
    g.portsLeft += 40;
    g.primaryLeft = g.portsLeft + g.portsWidth + 5;
    return g;
}

TKeyGroupsLayout CorvaneManagedLayout(TKeyGroupsLayout g) {
    g.altVisible = true;
    g.portsLeft = 10;
    g.primaryLeft = g.portsLeft + g.portsWidth + 5;
    g.altLeft = g.primaryLeft + g.primaryWidth + 5;
    return g;
}

int MainGroupBoxWidth(const TKeyGroupsLayout& g) {
    return g.altVisible ? g.altLeft + g.altWidth + 40 : g.primaryLeft + g.primaryWidth + 60;
}
