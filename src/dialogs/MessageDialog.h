#pragma once
// The program's HTML message dialog: a message, up to seven buttons chosen by option bits, an
// answer with the bit of the button pressed, and an automatic close after the message time-out.
#include <functional>
#include <string>

#include "toolkit/Controls.h"
#include "toolkit/Form.h"
#include "toolkit/Types.h"

constexpr int dlBUTTON_OK = 1;
constexpr int dlBUTTON_YES = 2;
constexpr int dlBUTTON_NO = 4;
constexpr int dlBUTTON_CANCEL = 8;
constexpr int dlBUTTON_IGNORE = 16;
constexpr int dlBUTTON_CONTINUE = 32;
constexpr int dlBUTTON_CLOSE = 64;
constexpr int dlSHOW_PRINT_ICON = 128;
constexpr int dlNO_BEEP = 256;

int JlMsgHTML(const std::wstring& pMsg, const std::wstring& pCaption, int pDlgWidth, int pOptions, int pDefaultOption,
              TColor pFrmBackgroundColor, TColor pHTMLBackgroundColor, TColor pSecondaryColor, TColor pBtnFontColor);
int JlMsgHTML_NoTimer(const std::wstring& pMsg, const std::wstring& pCaption, int pDlgWidth, int pOptions,
                      int pDefaultOption, TColor pFrmBackgroundColor, TColor pHTMLBackgroundColor,
                      TColor pSecondaryColor, TColor pBtnFontColor);

// Restores the application if minimised, brings it to the front and focuses the main window;
// while a modal window runs, the window that has the keyboard keeps it.
void FixFocus();

// The message conventions used throughout the program: the text is wrapped in
// uHTMLfontColour ... "</font>" and the colours are the current scheme's.
int MsgInformation(const std::wstring& text, const std::wstring& caption, int width);       // OK, default OK
int MsgQuestion(const std::wstring& text, const std::wstring& caption, int width);          // Yes/No, default Yes
int MsgReportNoBeep(const std::wstring& text, const std::wstring& caption, int width);      // OK, no beep
int MsgInformationNoTimer(const std::wstring& text, const std::wstring& caption, int width);
int MsgQuestionNoTimer(const std::wstring& text, const std::wstring& caption, int width);

// What actually shows a message: the real dialog in the program, a scripted fake in tests.
struct MsgDlgRequest {
    std::wstring msg, caption;
    int width = 0, options = 0, defaultOption = 0;
    TColor frmBackground = 0, htmlBackground = 0, secondary = 0, btnFont = 0;
    bool useTimer = true;
};

class MsgDlgBackend {
public:
    virtual ~MsgDlgBackend() = default;
    // Shows the request modally and returns the answer (button bit, default on time-out, 0 on the
    // close box).
    virtual int Show(const MsgDlgRequest& request) = 0;
};

// Installs a backend that replaces the dialog (nullptr: the real dialog TfrmJlMsgHTML when a
// window layer is present, else every call answers its default). Returns the old one.
// While a message is open, a further message is not shown: it answers 0, as the close box does.
MsgDlgBackend* SetMsgDlgBackend(MsgDlgBackend* backend);
MsgDlgBackend* GetMsgDlgBackend();

// The height in pixels the view's whole document needs at the given width. The window layer
// installs the real measurer (src/dialogs/win32/DialogsWin.h); without one a rough estimate of
// the plain text is used. Returns the previous one.
using THtmlHeightMeasurer = std::function<int(const tk::HtmlView& view, int width)>;
THtmlHeightMeasurer SetMsgHtmlMeasurer(THtmlHeightMeasurer measurer);
// The height the view's whole document needs at the given width, by the installed measurer.
int HtmlFullDisplayHeight(const tk::HtmlView& view, int width);

// The dialog window; it exists only while a call runs.
class TfrmJlMsgHTML : public tk::Form {
public:
    TfrmJlMsgHTML();  // builds the window with its fixed properties and runs FormCreate

    tk::HtmlView msg{L"msg", this};
    tk::GradientButton btnNo{L"btnNo", this};
    tk::GradientButton btnYes{L"btnYes", this};
    tk::GradientButton btnOK{L"btnOK", this};
    tk::GradientButton btnCancel{L"btnCancel", this};
    tk::GradientButton btnIgnore{L"btnIgnore", this};
    tk::GradientButton btnContinue{L"btnContinue", this};
    tk::GradientButton btnClose{L"btnClose", this};
    tk::GradientButton btnPrint{L"btnPrint", this};
    tk::Timer Timer1{L"Timer1"};

    void btnNoClick();
    void btnYesClick();
    void btnCancelClick();
    void btnOKClick();
    void btnIgnoreClick();
    void btnCloseClick();
    void btnContinueClick();
    // The printer set-up dialog, then, when it is confirmed, the whole message on the chosen printer
    // (src/dialogs/MsgPrint.h). It sets no answer: the dialog closes and the call answers 0, or the
    // default when the time-out fired meanwhile.
    void btnPrintClick();
    void Timer1Timer();
    void FormCreate();
    void FormShow();

    // Steps of a call that set the window up for one message (width, text, buttons, size, place).
    void Prepare(const MsgDlgRequest& request);

private:
    void Answer(int result);
};

// Unit state of the running call.
extern TfrmJlMsgHTML* frmJlMsgHTML;
extern int gDefaultOption;  // the answer on time-out
