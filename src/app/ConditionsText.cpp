// The conditions-of-use view that stands in place of the working controls until the user has
// scrolled the text to its end and acknowledged it.
#include "app/ConditionsText.h"

#include "app/Main.h"
#include "common/Datamodule.h"
#include "dialogs/MessageDialog.h"

namespace {

// The button caption as quoted inside the conditions text.
const std::wstring kAckCaption = L"I have read and understand the conditions";

}  // namespace

std::wstring ConditionsTextHtml() {
    // Three non-breaking spaces indent the quoted caption in the HTML.
    const std::wstring nbsp3 = L"&nbsp;&nbsp;&nbsp;";
    std::wstring t;
    t += L"<b>What You Should Know About Corvane</b><br><br>";
    t += L"<b>This version has been tested extensively, but you use it at your own risk. "
         L"Please scroll down and read all of this text before you click the button<br>" +
         nbsp3 + L"[" + kAckCaption + L"]<br>"
         L"which is enabled only when you have reached the end of the text.</b><br><br>";
    t += L"<b>Supported: Stellarium 0.14.3, 0.15.0 and 0.15.1 (and possibly later versions), "
         L"on Windows XP, 7, Vista and 8. Windows 10 has not been confirmed.</b><br><br>";
    t += L"<b>This version adds support for alternate control keys and many other options of the "
         L"interface.</b><br><br>";
    t += L"<b>This software is provided as is, without warranty of any kind, express or implied, "
         L"including but not limited to the implied warranties of merchantability and fitness for a "
         L"particular purpose.</b><br><br>";
    t += L"<b>Corvane works with Stellarium and the ASCOM telescope drivers to control a telescope "
         L"connected to this computer: you select an object in Stellarium and the telescope slews to "
         L"it, and you can synchronize the telescope's position (RA/Dec) to the position of a known "
         L"object.<br><br>"
         L"Your mount may move in ways you do not expect. Nobody can predict what a power outage, a "
         L"computer crash or a slew in a harmful direction will do in your installation: you bear the "
         L"final responsibility for your equipment.<br><br>"
         L"We use Corvane in our own observatories with confidence, and we still watch the mount "
         L"whenever it moves. Enjoy Stellarium and Corvane!</b><br><br>";
    t += L"<b>Please press the button below to confirm that you understand the limits on using "
         L"Corvane.</b><br>"
         L"If the button is not enabled, drag the scroll bar to the bottom.";
    // Returns markup with no font tag; DisplayIntroMsg wraps it in the current colour tag and
    // closes it with "</FONT>".
    return t;
}

void TformMain::DisplayIntroMsg() {
    HideSomeMenuItems();
    btnAckOpeningMsg.SetVisible(true);
    // Globals.uHTMLfontColour is the tag SetColors builds, so the text appears in the current
    // scheme's colours.
    HtmlCredit2.LoadFromString(Globals.uHTMLfontColour + ConditionsTextHtml() + L"</FONT> ");
    HtmlCredit2.SetWidth(grpStellariumConfig.Width() - 30);
    // The scroll range is the text's full rendered height plus 15. ScrollBar1Change enables the
    // acknowledgement only at this maximum, i.e. once the bottom of the text is reached.
    ScrollBar1.SetMax(HtmlFullDisplayHeight(HtmlCredit2, HtmlCredit2.Width()) + 15);
}

void TformMain::ShowConditionsView() {
    // The acknowledgement button and the checkbox start disabled, and the checkbox unchecked,
    // until the text has been scrolled to its end.
    cbDontShowThisMessageAgain.SetChecked(false);
    cbDontShowThisMessageAgain.SetEnabled(false);
    btnAckOpeningMsg.SetEnabled(false);
    // The window height fits the text, the button and the checkbox, plus 100 pixels.
    SetHeight(HtmlCredit2.Height() + btnAckOpeningMsg.Height() + cbDontShowThisMessageAgain.Height() + 100);
    // Panel2, which holds the conditions, takes Panel1's place and fills the client area.
    Panel1.SetVisible(false);
    Panel2.SetVisible(true);
    Panel2.SetAlign(tk::TAlign::Client);
    Panel2.BringToFront();
    HtmlCredit2.SetWidth(Panel2.Width() - 100);
    // Places the scroll bar 10 pixels right of the text, after the text's width has been set.
    ScrollBar1.SetLeft(HtmlCredit2.Left() + HtmlCredit2.Width() + 10);
    Invalidate();
    // The status lines are hidden while the conditions are shown.
    for (tk::StatusLine* s : {&esbarServerSlew, &esbarServerSync, &esbarServerCancel, &esbarGeneralInfo, &esbarScope})
        s->SetVisible(false);
}

void TformMain::ScrollBar1Change() {
    HtmlCredit2.ScrollTo(ScrollBar1.Position());
    // Once enabled, the controls stay enabled even if the user scrolls back up.
    if (ScrollBar1.Position() >= ScrollBar1.Max()) {
        btnAckOpeningMsg.SetEnabled(true);
        cbDontShowThisMessageAgain.SetEnabled(true);
    }
}

void TformMain::btnAckOpeningMsgClick() {
    // Acknowledging the conditions runs Initialize.
    Initialize();
}

void TformMain::BindConditionsEvents() {
    // These handlers capture this, and must be bound before the scroll bar and the button can
    // react.
    ScrollBar1.onChange = [this] { ScrollBar1Change(); };
    btnAckOpeningMsg.onClick = [this] { btnAckOpeningMsgClick(); };
}
