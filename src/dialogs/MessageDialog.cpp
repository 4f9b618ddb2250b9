/*
 * Shows HTML messages in one modal dialog with up to seven answer buttons, an optional print
 * button and an optional time-out. Every public call goes through Run, which refuses a message
 * while another is open. Run then hands the request to an installed backend or to the real dialog,
 * whose Prepare lays out the text, buttons and size. The answer travels through gModalResult:
 * buttons and the timer set it and close the form, and ShowRealDialog returns it.
 */
#include "dialogs/MessageDialog.h"

#include <algorithm>

#include "common/Datamodule.h"
#include "dialogs/DialogColours.h"
#include "dialogs/DialogPlacement.h"
#include "dialogs/MsgPrint.h"
#include "toolkit/Exceptions.h"
#include "toolkit/FaultCleanup.h"
#include "toolkit/Html.h"
#include "toolkit/Platform.h"

TfrmJlMsgHTML* frmJlMsgHTML = nullptr;
// Run sets this before each show, and the timer answers with it.
int gDefaultOption = 0;

namespace {

// The answer, 0 until a button or the time-out sets it; whether the running call may time out.
int gModalResult = 0;
// FormShow reads this, so Run must set it before the show begins.
bool gUseTimer = true;

using dialogs::CheckedAdd;
using dialogs::CheckedSub;

// Null means the real dialog is used, or the default answer is returned when there is no runner;
// SetMsgDlgBackend sets it.
MsgDlgBackend* gBackend = nullptr;
// Raised for the whole of a call that shows a message, through whichever backend.
bool gMessageOpen = false;

constexpr int kMsgLeft = 20;
constexpr int kMsgTop = 20;
constexpr int kMsgRightMargin = 45;
constexpr int kMsgRightMarginWithPrint = 90;
constexpr int kPrintGap = 10;
constexpr int kMsgExtraHeight = 15;
constexpr int kButtonWidth = 75;
constexpr int kButtonHeight = 25;
constexpr int kButtonStep = 85;
constexpr int kRowToBottom = 75;
// Pixel layout: each button is 75 wide, and the buttons step left by 85. The dialog's outer height
// is the button row's top plus kRowToBottom.
constexpr int kPrintWidth = 33;

// Without a window layer there are no fonts to measure with: the view's own layout with every
// character half as wide as the font is high gives a height of the right order.
class EstimatingMeasurer : public tk::HtmlMeasurer {
public:
    int TextWidth(const std::wstring& text, const tk::HtmlFontSpec& font) override {
        return static_cast<int>(text.size()) * std::max(1, font.height / 2);
    }
    // Example: font height 11 gives a line height of 11 + 2 = 13.
    int LineHeight(const tk::HtmlFontSpec& font) override { return font.height + font.height / 4; }
};

int EstimateHeight(const tk::HtmlView& view, int width) {
    EstimatingMeasurer measurer;
    const tk::HtmlViewFont font{view.defaultFontName, view.defaultFontHeight};
    return tk::LayoutHtml(tk::ParseHtml(view.Html()), std::max(width, 1), font, measurer).height;
}

// Empty until SetMsgHtmlMeasurer installs a measurer; HtmlFullDisplayHeight uses the estimate
// until then.
THtmlHeightMeasurer gMeasurer;

void SetFixedLook(tk::GradientButton& b, const std::wstring& caption, const tk::TFont& font) {
    b.SetCaption(caption);
    b.SetFont(font);
    b.SetBounds(0, 0, kButtonWidth, kButtonHeight);
    dialogs::SetGradientButtonBorders(b);
}

int ShowRealDialog(const MsgDlgRequest& r) {
    tk::DialogForCall<TfrmJlMsgHTML> dialog(frmJlMsgHTML);
    dialog->Prepare(r);
    dialog->Invalidate();
    if (!(r.options & dlNO_BEEP)) tk::GetPlatform().MessageBeep(0);
    dialog->ShowModal();
    // The timer is stopped after the show, so a pending time-out cannot answer once a button has
    // closed the dialog.
    dialog->Timer1.SetEnabled(false);
    return gModalResult;
}

int Run(const std::wstring& pMsg, const std::wstring& pCaption, int pDlgWidth, int pOptions, int pDefaultOption,
        TColor pFrm, TColor pHtml, TColor pSec, TColor pBtnFont, bool useTimer) {
    // Socket and timer events keep arriving while a message is open. Showing a second message
    // would take over the open dialog (its text, buttons and answer), so it is refused with the
    // close-box answer, which no caller takes for a Yes.
    if (gMessageOpen) {
        tk::GetPlatform().DebugOutput(L"Message not shown while another is open: " + pCaption);
        return 0;
    }
    FixFocus();
    gUseTimer = useTimer;
    // The answer is reset, so a dialog closed by its close box answers 0.
    gModalResult = 0;
    gDefaultOption = pDefaultOption;
    MsgDlgRequest r{pMsg, pCaption, pDlgWidth, pOptions, pDefaultOption, pFrm, pHtml, pSec, pBtnFont, useTimer};
    // With no backend and no runner there is nothing to show: the default answer is returned and
    // gMessageOpen is never raised.
    if (!gBackend && !tk::Application::Instance().runner) return pDefaultOption;
    gMessageOpen = true;
    // A flag left raised would refuse every later message.
    tk::FaultCleanup lower([] { gMessageOpen = false; });
    return gBackend ? gBackend->Show(r) : ShowRealDialog(r);
}

// The short forms show the text in the current scheme: its font colour around the text, its
// background behind the dialog, the message and the buttons.
int Themed(const std::wstring& text, const std::wstring& caption, int width, int options, int defaultOption,
           bool useTimer) {
    // uHTMLfontColour opens the text and the </font> here closes it. All three colours are the
    // current background, so each button's gradient runs from one colour to the same colour and
    // shows flat.
    return Run(Globals.uHTMLfontColour + text + L"</font>", caption, width, options, defaultOption,
               Globals.uCurrentBackgroundColour, Globals.uCurrentBackgroundColour, Globals.uCurrentBackgroundColour,
               Globals.uCurrentFontColour, useTimer);
}

}  // namespace

TfrmJlMsgHTML::TfrmJlMsgHTML() : tk::Form(L"frmJlMsgHTML") {
    SetBorderStyle(tk::TBorderStyle::Dialog);
    SetBorderIcons(tk::TBorderIcons{true, false, false});
    const tk::TFont font{L"Tahoma", 11, false, clBlack};
    SetFont(font);

    msg.defaultFontName = L"Times New Roman";
    msg.SetTabStop(false);
    // The message is display only and is skipped by Tab, so keyboard focus stays on the buttons.
    msg.acceptsInput = false;

    SetFixedLook(btnOK, L"OK", font);
    SetFixedLook(btnYes, L"&Yes", font);
    SetFixedLook(btnNo, L"&No", font);
    SetFixedLook(btnCancel, L"Cancel", font);
    SetFixedLook(btnIgnore, L"&Ignore", font);
    SetFixedLook(btnContinue, L"Continue", font);
    SetFixedLook(btnClose, L"Close", font);
    // The print button has no caption; it shows a printer icon and is narrowed to kPrintWidth.
    SetFixedLook(btnPrint, L"", font);
    btnPrint.SetWidth(kPrintWidth);
    btnPrint.showPrinterIcon = true;
    btnOK.isDefault = true;
    btnContinue.isDefault = true;
    btnPrint.isDefault = true;
    btnCancel.isCancel = true;

    btnNo.onClick = [this] { btnNoClick(); };
    btnYes.onClick = [this] { btnYesClick(); };
    btnOK.onClick = [this] { btnOKClick(); };
    btnCancel.onClick = [this] { btnCancelClick(); };
    btnIgnore.onClick = [this] { btnIgnoreClick(); };
    btnContinue.onClick = [this] { btnContinueClick(); };
    btnClose.onClick = [this] { btnCloseClick(); };
    btnPrint.onClick = [this] { btnPrintClick(); };
    Timer1.onTimer = [this] { Timer1Timer(); };
    onShow = [this] { FormShow(); };
    // FormCreate runs once per dialog object and reads the time-out as Globals holds it at that
    // moment.
    FormCreate();
}

void TfrmJlMsgHTML::Answer(int result) {
    gModalResult = result;
    // Close ends the modal loop, after which ShowRealDialog reads gModalResult.
    Close();
}

void TfrmJlMsgHTML::btnNoClick() { Answer(dlBUTTON_NO); }
void TfrmJlMsgHTML::btnYesClick() { Answer(dlBUTTON_YES); }
void TfrmJlMsgHTML::btnCancelClick() { Answer(dlBUTTON_CANCEL); }
void TfrmJlMsgHTML::btnOKClick() { Answer(dlBUTTON_OK); }
void TfrmJlMsgHTML::btnIgnoreClick() { Answer(dlBUTTON_IGNORE); }
void TfrmJlMsgHTML::btnCloseClick() { Answer(dlBUTTON_CLOSE); }
void TfrmJlMsgHTML::btnContinueClick() { Answer(dlBUTTON_CONTINUE); }

void TfrmJlMsgHTML::btnPrintClick() {
    dialogs::PrintMessage(*this, msg, Caption());
    // Printing closes the dialog without calling Answer, so the call returns the 0 that Run set.
    Close();
}

void TfrmJlMsgHTML::Timer1Timer() {
    // The timer is disabled first so that it fires at most once per show.
    Timer1.SetEnabled(false);
    Answer(gDefaultOption);
}

void TfrmJlMsgHTML::FormCreate() {
    Timer1.SetEnabled(false);
    // The time-out is kept in milliseconds but compared in seconds. Example: 1500 gives 1500/1000
    // = 1, and a result below MIN_MSG_TIMEOUT resets the time-out to 3000.
    if (Globals.uMsgDlgTimeout / 1000 < MIN_MSG_TIMEOUT) Globals.uMsgDlgTimeout = 3000;
    Timer1.SetInterval(Globals.uMsgDlgTimeout);
}

void TfrmJlMsgHTML::FormShow() {
    // A time-out of exactly MAX_MSG_TIMEOUT seconds never starts the timer, and neither does a
    // call with useTimer false.
    if (gUseTimer && Globals.uMsgDlgTimeout / 1000 != MAX_MSG_TIMEOUT) Timer1.SetEnabled(true);
    // The first shown button in tab order: a question opens with No focused, so only the
    // time-out answers its default Yes.
    tk::GradientButton* const tabOrder[] = {&btnNo,     &btnYes,      &btnOK,    &btnCancel,
                                            &btnIgnore, &btnContinue, &btnClose, &btnPrint};
    for (tk::GradientButton* b : tabOrder) {
        if (b->Visible()) {
            SetFocus(b);
            break;
        }
    }
}

void TfrmJlMsgHTML::Prepare(const MsgDlgRequest& r) {
    const int width = r.width;
    SetCaption(r.caption);
    SetColor(r.frmBackground);

    const bool print = (r.options & dlSHOW_PRINT_ICON) != 0;
    // Example: width 400 with the print icon gives msgWidth 310, and the print button goes at
    // 20+310+10 = 340.
    const int msgWidth = CheckedSub(width, print ? kMsgRightMarginWithPrint : kMsgRightMargin);
    btnPrint.SetVisible(print);
    if (print)
        btnPrint.SetBounds(CheckedAdd(CheckedAdd(kMsgLeft, msgWidth), kPrintGap), kMsgTop, kPrintWidth, kButtonHeight);

    msg.defaultBackground = r.htmlBackground;
    // The width is set before loading, so that the view has its column; the height is corrected
    // once the text is measured.
    msg.SetBounds(kMsgLeft, kMsgTop, msgWidth, msg.Height());
    msg.LoadFromString(r.msg);
    const int documentHeight = HtmlFullDisplayHeight(msg, msgWidth);
    const int msgHeight = CheckedAdd(documentHeight, kMsgExtraHeight);
    msg.SetBounds(kMsgLeft, kMsgTop, msgWidth, msgHeight);

    dialogs::SetGradientButtonColours(btnPrint, r.frmBackground, r.secondary);

    // Buttons fill from the right, starting at the message's right edge less one button width.
    // Example: msgWidth 355 gives 300, then 215, then 130.
    int left = CheckedSub(CheckedAdd(kMsgLeft, msgWidth), kButtonWidth);
    const int rowTop = CheckedAdd(kMsgTop, msgHeight);
    const std::pair<int, tk::GradientButton*> row[] = {
        {dlBUTTON_OK, &btnOK},         {dlBUTTON_YES, &btnYes},           {dlBUTTON_NO, &btnNo},
        {dlBUTTON_CANCEL, &btnCancel}, {dlBUTTON_IGNORE, &btnIgnore},     {dlBUTTON_CONTINUE, &btnContinue},
        {dlBUTTON_CLOSE, &btnClose},
    };
    for (const auto& [bit, button] : row) {
        // Options is a bit set. A button whose bit is clear is hidden and takes no place in the
        // row.
        if (!(r.options & bit)) {
            button->Hide();
            continue;
        }
        dialogs::SetGradientButtonColours(*button, r.frmBackground, r.secondary);
        button->SetFontColor(r.btnFont);
        button->SetBounds(left, rowTop, kButtonWidth, kButtonHeight);
        button->Show();
        left = CheckedSub(left, kButtonStep);
    }

    // The dialog's outer height is the row's top plus kRowToBottom, and its width is the caller's.
    dialogs::PlaceCentred(*this, width, CheckedAdd(rowTop, kRowToBottom));
}

MsgDlgBackend* SetMsgDlgBackend(MsgDlgBackend* backend) {
    MsgDlgBackend* old = gBackend;
    gBackend = backend;
    return old;
}

MsgDlgBackend* GetMsgDlgBackend() {
    return gBackend;
}

THtmlHeightMeasurer SetMsgHtmlMeasurer(THtmlHeightMeasurer measurer) {
    THtmlHeightMeasurer old = std::move(gMeasurer);
    gMeasurer = std::move(measurer);
    return old;
}

int HtmlFullDisplayHeight(const tk::HtmlView& view, int width) {
    return gMeasurer ? gMeasurer(view, width) : EstimateHeight(view, width);
}

void FixFocus() {
    // The application is brought forward so that the message does not open behind another
    // program's window.
    tk::GetPlatform().BringApplicationToFront();
}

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
    // Information and report messages carry only OK. Questions carry Yes and No, with Yes as the
    // answer on time-out.
    return Themed(text, caption, width, dlBUTTON_OK, dlBUTTON_OK, true);
}

int MsgQuestion(const std::wstring& text, const std::wstring& caption, int width) {
    // The flags are added rather than combined with a bitwise or, which gives their union only
    // while they are distinct bits.
    return Themed(text, caption, width, dlBUTTON_YES + dlBUTTON_NO, dlBUTTON_YES, true);
}

int MsgReportNoBeep(const std::wstring& text, const std::wstring& caption, int width) {
    return Themed(text, caption, width, dlBUTTON_OK + dlNO_BEEP, dlBUTTON_OK, true);
}

int MsgInformationNoTimer(const std::wstring& text, const std::wstring& caption, int width) {
    return Themed(text, caption, width, dlBUTTON_OK, dlBUTTON_OK, false);
}

int MsgQuestionNoTimer(const std::wstring& text, const std::wstring& caption, int width) {
    return Themed(text, caption, width, dlBUTTON_YES + dlBUTTON_NO, dlBUTTON_YES, false);
}
