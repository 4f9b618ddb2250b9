#include "stellarium_config/AlternateKeys.h"

#include "common/Datamodule.h"
#include "dialogs/MessageDialog.h"
#include "stellarium_config/ConfigIni.h"
#include "toolkit/CodePage.h"
#include "toolkit/Exceptions.h"
#include "toolkit/FileSys.h"
#include "toolkit/TextLines.h"

namespace {

// The file's lines as the platform's text reader splits them: CR LF, LF or CR ends a line, and a
// break at the very end opens no further line. Each line is read as the INI files are: UTF-8 when
// it is valid UTF-8 (a UTF-8 mark at the start is dropped), else in the ANSI code page, as an
// editor's ANSI file is written.
std::vector<std::wstring> DecodeLines(std::string bytes) {
    if (bytes.compare(0, 3, "\xEF\xBB\xBF") == 0) bytes.erase(0, 3);
    std::vector<std::wstring> lines;
    for (const tk::TextLine& l : tk::SplitLines(bytes)) lines.push_back(tk::Utf8OrAnsiToWide(l.text));
    return lines;
}

void SetDefaultLines(TStringList& pStr) {
    pStr.Clear();
    for (const std::wstring& line : DefaultAltKeysLines()) pStr.Add(line);
}

// Drops comments and the entries whose code Stellarium would not keep.
void RemoveCommentsAndUnusableCodes(TStringList& pStr) {
    TStringList kept;
    kept.NameValueSeparator = pStr.NameValueSeparator;
    for (int i = 0; i < pStr.Count(); ++i) {
        if (pStr.Strings(i).find(L"::") != std::wstring::npos) continue;
        if (!stellarium_config::IsAltKeyCodeStorable(pStr.ValueFromIndex(i))) continue;
        kept.Add(pStr.Strings(i));
    }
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
        for (const std::wstring& line : DecodeLines(bytes)) pStr.Add(line);
    } else if (tk::fs::FileExists(pFilePathAndName)) {
        // The user's own codes may be in there: never replace them with the defaults.
        SetDefaultLines(pStr);
        result = TAltKeysLoad::Unreadable;
    } else {
        LoadDefaultDataAndSave(pStr, pFilePathAndName);
        result = tk::fs::FileExists(pFilePathAndName) ? TAltKeysLoad::DefaultsWritten : TAltKeysLoad::DefaultsOnly;
    }
    RemoveCommentsAndUnusableCodes(pStr);
    return result;
}

void LoadStrWithCommentsRemoved(TStringList& pStr, const std::wstring& pFilePathAndName) {
    if (LoadAltKeyOptions(pStr, pFilePathAndName) != TAltKeysLoad::Unreadable) return;
    JlMsgHTML(Globals.uHTMLfontColour + L"Cannot read the alternate keys file:<br>" + pFilePathAndName +
                  L"<br><br>The default alternate keys are offered until Corvane is restarted with a readable "
                  L"file. The file has been left as it is." + L"</font>",
              L"Alternate Keys management", 400, dlBUTTON_OK, dlBUTTON_OK, clBtnFace, clWhite, clGray, clBlack);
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
