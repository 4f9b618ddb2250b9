#pragma once
// The program's HTML message dialog: a message, up to seven buttons chosen by option bits, an
// answer with the bit of the button pressed, and an automatic close after the message time-out.
#include <string>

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

// Restores the application if minimised, brings it to the front and focuses the main window.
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

// Installs the backend (nullptr: no dialog, every call answers its default). Returns the old one.
MsgDlgBackend* SetMsgDlgBackend(MsgDlgBackend* backend);
MsgDlgBackend* GetMsgDlgBackend();
