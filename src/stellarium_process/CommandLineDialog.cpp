#include "stellarium_process/CommandLineDialog.h"

#include <algorithm>
#include <initializer_list>

#include "common/MainHooks.h"
#include "dialogs/DialogColours.h"
#include "dialogs/DialogPlacement.h"
#include "dialogs/MessageDialog.h"
#include "stellarium_process/ProcessRules.h"
#include "toolkit/FileSys.h"
#include "toolkit/Html.h"
#include "toolkit/Platform.h"
#include "toolkit/Text.h"

TdlgGetStellariumCmdLine* dlgGetStellariumCmdLine = nullptr;

namespace command_line_dialog {

namespace {

// The unit's state while dlgCmdLine runs.
std::wstring gCaption;
std::wstring gPrompt;
std::wstring gDefaultresp;
std::wstring gResult;

constexpr wchar_t kCtrlA = 1, kCtrlC = 3, kBackspace = 8, kCtrlV = 22, kCtrlX = 24;
const std::wstring kMessageCaption = L"Command Line Setting";
constexpr int kMessageWidth = 600;

}  // namespace

bool IsValidChar(wchar_t c) {
    return !tk::IsControlChar(c);
}

std::wstring Rejection(const std::wstring& line, const std::function<bool(const std::wstring&)>& fileExists,
                       bool& beep) {
    beep = false;
    if (line.empty()) return L"Enter the command line or click browse [...] button.";
    // The line is shown inside an HTML message as itself. Pasting can bring a tab or a line break
    // along; the line is never changed behind the user's back, so it is sent back to be mended.
    if (!std::all_of(line.begin(), line.end(), IsValidChar))
        return tk::HtmlText(line) +
               L"<br><br> holds a control character (a tab or a line break, for example). Remove it and press OK again.";
    const size_t exe = line.find(L".exe");
    if (exe == std::wstring::npos) return tk::HtmlText(line) + L"<br><br> is not an '.exe' executable file.";
    const std::wstring program = line.substr(0, exe + 4);
    if (!fileExists(program)) {
        beep = true;
        return tk::HtmlText(program) + L"<br><br> does not exist.";
    }
    return L"";
}

}  // namespace command_line_dialog

namespace {

using namespace command_line_dialog;

constexpr int kClientWidth = 458;
constexpr int kClientHeight = 206;

// Centred over the main window (the screen when there is none), then kept on the screen.
}  // namespace

TdlgGetStellariumCmdLine::TdlgGetStellariumCmdLine() : tk::Form(L"dlgGetStellariumCmdLine") {
    SetBorderStyle(tk::TBorderStyle::Dialog);
    SetBorderIcons(tk::TBorderIcons{false, false, false});
    dialogs::SizeForClient(*this, kClientWidth, kClientHeight);
    tk::TFont arial = Font();
    arial.name = L"Arial";
    for (tk::Control* c : std::initializer_list<tk::Control*>{this, &labDLGPrompt, &edtResponse, &btnBrowse,
                                                              &btnCancel, &btnOK})
        c->SetFont(arial);

    labDLGPrompt.SetBounds(9, 49, 0, 16);
    edtResponse.SetBounds(9, 75, 371, 22);
    edtResponse.autoSelect = false;
    btnBrowse.SetBounds(386, 73, 39, 26);
    btnBrowse.SetCaption(L"...");
    btnCancel.SetBounds(143, 132, 81, 26);
    btnCancel.SetCaption(L"&Cancel");
    btnOK.SetBounds(246, 132, 80, 26);
    btnOK.SetCaption(L"OK");
    btnOK.isDefault = true;

    onShow = [this] { FormShow(); };
    edtResponse.onKeyPress = [this](wchar_t& key) { return edtResponseKeyPress(key); };
    btnOK.onClick = [this] { btnOKClick(); };
    btnBrowse.onClick = [this] { btnBrowseClick(); };
    btnCancel.onClick = [this] { btnCancelClick(); };
}

void TdlgGetStellariumCmdLine::FormShow() {
    edtResponse.SetVisible(true);
    edtResponse.SetText(gDefaultresp);
    SetFocus(&edtResponse);
    labDLGPrompt.SetCaption(gPrompt);
    labDLGPrompt.SetWidth(dialogs::TextWidth(gPrompt, labDLGPrompt.Font()));
    SetCaption(gCaption);
}

bool TdlgGetStellariumCmdLine::edtResponseKeyPress(wchar_t& Key) {
    switch (Key) {
        case kCtrlA:
            edtResponse.SelectAll();
            return false;
        case kCtrlC: {
            // The edit copies the selection itself once the key goes on to it.
            const bool selected = edtResponse.SelLength() > 0;
            MsgInformation(selected ? L"Selected text copied to clipboard." : L"No text selected to copy to clipboard.",
                           kMessageCaption, kMessageWidth);
            return selected;
        }
        case kCtrlV:  // the edit pastes the clipboard's text as it is; OK checks it
        case kCtrlX:
        case kBackspace:
            return true;
        default:
            if (IsValidChar(Key)) return true;
            tk::GetPlatform().MessageBeep(0);
            return false;
    }
}

void TdlgGetStellariumCmdLine::btnOKClick() {
    SetFocus(&btnOK);
    gResult = TrimBlanksAndControls(edtResponse.Text());
    bool beep = false;
    const std::wstring rejection = Rejection(gResult, [](const std::wstring& f) { return tk::fs::FileExists(f); }, beep);
    if (!rejection.empty()) {
        if (beep) tk::GetPlatform().MessageBeep(0);
        MsgInformationNoTimer(rejection, kMessageCaption, kMessageWidth);
        return;
    }
    MsgInformation(tk::HtmlText(gResult) + L"<br><br> successfully recorded.", kMessageCaption, kMessageWidth);
    SetModalResult(tk::mrOk);
}

void TdlgGetStellariumCmdLine::btnBrowseClick() {
    std::wstring fileName;
    const auto& open = MainWindowHooks().executeOpenDialog;
    if (open && open(L"", L"", L"c:\\", fileName)) edtResponse.SetText(fileName);
}

void TdlgGetStellariumCmdLine::btnCancelClick() {
    SetFocus(&btnCancel);
    gResult = gDefaultresp;
    SetModalResult(tk::mrCancel);
}

std::wstring dlgCmdLine(TColor pBackgroundColor, TColor pFontColor, const std::wstring& frmCaption,
                        const std::wstring& dlgPrompt, const std::wstring& defaultResp) {
    gCaption = frmCaption;
    gPrompt = dlgPrompt;
    gDefaultresp = defaultResp;
    gResult.clear();
    tk::DialogForCall<TdlgGetStellariumCmdLine> dialog(dlgGetStellariumCmdLine);
    TdlgGetStellariumCmdLine& d = *dialog;
    d.SetColor(pBackgroundColor);
    for (tk::GradientButton* b : {&d.btnBrowse, &d.btnCancel, &d.btnOK}) dialogs::SetFlatButtonColours(*b, pBackgroundColor, pFontColor);
    // The edit shows the scheme inverted.
    d.edtResponse.SetFontColor(pBackgroundColor);
    d.edtResponse.SetColor(pFontColor);
    d.labDLGPrompt.SetFontColor(pFontColor);
    dialogs::PlaceCentredOnScreen(d, d.Width(), d.Height());
    // Without a window layer there is nothing to show; the dialog is still built and released.
    // The line changes only through OK with an accepted line; any other end (Cancel, Alt+F4, a
    // refused line left behind) keeps the one it started with.
    if (!tk::Application::Instance().runner || d.ShowModal() != tk::mrOk) gResult = gDefaultresp;
    return gResult;
}
