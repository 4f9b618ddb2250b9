#pragma once
// The dialog in which the user edits the command line that starts Stellarium: typing is
// filtered, a file browser fills the line, and OK accepts a line only when its program part
// names an existing ".exe" file.
#include <functional>
#include <string>

#include "toolkit/Controls.h"
#include "toolkit/Form.h"
#include "toolkit/Types.h"

class TdlgGetStellariumCmdLine : public tk::Form {
public:
    TdlgGetStellariumCmdLine();

    tk::Label labDLGPrompt{L"labDLGPrompt", this};
    tk::Edit edtResponse{L"edtResponse", this};
    tk::GradientButton btnBrowse{L"btnBrowse", this};
    tk::GradientButton btnCancel{L"btnCancel", this};
    tk::GradientButton btnOK{L"btnOK", this};

    void FormShow();
    bool edtResponseKeyPress(wchar_t& Key);
    void btnOKClick();
    void btnBrowseClick();
    void btnCancelClick();
};

namespace command_line_dialog {

// A character the line may hold: any but a control character (U+0000 to U+001F, U+007F and
// U+0080 to U+009F). Paths may hold "_", "&", "'", "+" and letters beyond ASCII.
bool IsValidChar(wchar_t c);

// Why the trimmed line cannot be recorded, as the message's text without its font tags; empty
// when it can. beep tells whether the message comes with a short beep (a missing program file).
std::wstring Rejection(const std::wstring& line, const std::function<bool(const std::wstring&)>& fileExists,
                       bool& beep);

}  // namespace command_line_dialog

// The dialog while dlgCmdLine runs, none otherwise.
extern TdlgGetStellariumCmdLine* dlgGetStellariumCmdLine;

// Shows the dialog modally and returns the accepted line, or defaultResp when the user cancels.
std::wstring dlgCmdLine(TColor pBackgroundColor, TColor pFontColor, const std::wstring& frmCaption,
                        const std::wstring& dlgPrompt, const std::wstring& defaultResp);
