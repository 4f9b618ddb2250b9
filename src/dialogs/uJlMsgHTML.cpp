/*
 * Routes every message call through one installable backend: JlMsgHTML, JlMsgHTML_NoTimer and the
 * Msg* helpers all end in Run, which builds a MsgDlgRequest and hands it to the installed
 * MsgDlgBackend. The Msg* helpers wrap the text in uHTMLfontColour and a closing font tag and pass
 * the current scheme's colours. The NoTimer variants differ from the others only in the useTimer
 * flag they send.
 */
#include "dialogs/uJlMsgHTML.h"

#include "app/Datamodule.h"

namespace {
// The one backend for the whole process, swapped by SetMsgDlgBackend and read on every Run.
MsgDlgBackend* gBackend = nullptr;

int Run(const std::wstring& pMsg, const std::wstring& pCaption, int pDlgWidth, int pOptions, int pDefaultOption,
        TColor pFrm, TColor pHtml, TColor pSec, TColor pBtnFont, bool useTimer) {
    FixFocus();
    MsgDlgRequest r{pMsg, pCaption, pDlgWidth, pOptions, pDefaultOption, pFrm, pHtml, pSec, pBtnFont, useTimer};
    // Without a backend nothing is shown and the answer is the caller's default, so MsgQuestion
    // answers dlBUTTON_YES (2) and MsgInformation answers dlBUTTON_OK (1).
    return gBackend ? gBackend->Show(r) : pDefaultOption;
}

// The text is joined as it is, without escaping, so markup inside it stays markup.
std::wstring Wrap(const std::wstring& text) {
    return uHTMLfontColour + text + L"</font>";
}
}  // namespace

// Hands back the previous backend so the caller can reinstall it afterwards, for example after a
// test has used a scripted fake.
MsgDlgBackend* SetMsgDlgBackend(MsgDlgBackend* backend) {
    MsgDlgBackend* old = gBackend;
    gBackend = backend;
    return old;
}

MsgDlgBackend* GetMsgDlgBackend() {
    return gBackend;
}

void FixFocus() {}

int JlMsgHTML(const std::wstring& pMsg, const std::wstring& pCaption, int pDlgWidth, int pOptions, int pDefaultOption,
              TColor pFrmBackgroundColor, TColor pHTMLBackgroundColor, TColor pSecondaryColor, TColor pBtnFontColor) {
    return Run(pMsg, pCaption, pDlgWidth, pOptions, pDefaultOption, pFrmBackgroundColor, pHTMLBackgroundColor,
               pSecondaryColor, pBtnFontColor, true);
}

int JlMsgHTML_NoTimer(const std::wstring& pMsg, const std::wstring& pCaption, int pDlgWidth, int pOptions,
                      int pDefaultOption, TColor pFrmBackgroundColor, TColor pHTMLBackgroundColor,
                      TColor pSecondaryColor, TColor pBtnFontColor) {
    return Run(pMsg, pCaption, pDlgWidth, pOptions, pDefaultOption, pFrmBackgroundColor, pHTMLBackgroundColor,
               pSecondaryColor, pBtnFontColor, false);
}

int MsgInformation(const std::wstring& text, const std::wstring& caption, int width) {
    return JlMsgHTML(Wrap(text), caption, width, dlBUTTON_OK, dlBUTTON_OK, uCurrentBackgroundColour,
                     uCurrentBackgroundColour, uCurrentBackgroundColour, uCurrentFontColour);
}

int MsgQuestion(const std::wstring& text, const std::wstring& caption, int width) {
    // The options are summed bits: dlBUTTON_YES + dlBUTTON_NO = 2 + 4 = 6, with Yes (2) as the
    // default answer.
    return JlMsgHTML(Wrap(text), caption, width, dlBUTTON_YES + dlBUTTON_NO, dlBUTTON_YES, uCurrentBackgroundColour,
                     uCurrentBackgroundColour, uCurrentBackgroundColour, uCurrentFontColour);
}

int MsgReportNoBeep(const std::wstring& text, const std::wstring& caption, int width) {
    // Adding dlNO_BEEP (256) to OK gives 257; the default answer stays the OK bit (1).
    return JlMsgHTML(Wrap(text), caption, width, dlBUTTON_OK + dlNO_BEEP, dlBUTTON_OK, uCurrentBackgroundColour,
                     uCurrentBackgroundColour, uCurrentBackgroundColour, uCurrentFontColour);
}

int MsgInformationNoTimer(const std::wstring& text, const std::wstring& caption, int width) {
    // This is the same request as MsgInformation except that useTimer is false, so the backend is
    // told not to close the dialog on its time-out.
    return JlMsgHTML_NoTimer(Wrap(text), caption, width, dlBUTTON_OK, dlBUTTON_OK, uCurrentBackgroundColour,
                             uCurrentBackgroundColour, uCurrentBackgroundColour, uCurrentFontColour);
}

int MsgQuestionNoTimer(const std::wstring& text, const std::wstring& caption, int width) {
    return JlMsgHTML_NoTimer(Wrap(text), caption, width, dlBUTTON_YES + dlBUTTON_NO, dlBUTTON_YES,
                             uCurrentBackgroundColour, uCurrentBackgroundColour, uCurrentBackgroundColour,
                             uCurrentFontColour);
}
