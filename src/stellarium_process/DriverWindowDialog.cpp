/*
 * Builds and runs the modal setup dialog for the title words that identify the mount driver's
 * window. The constructor lays out a help pane, two word edits and three buttons, and wires their
 * events. FormShow loads the help, applies the current colour scheme and fills the edits from
 * Globals each time the dialog appears. The Test buttons try the words as typed, while only Close
 * stores them back in Globals.
 */
#include "stellarium_process/DriverWindowDialog.h"

#include <initializer_list>

#include "common/Datamodule.h"
#include "dialogs/DialogColours.h"
#include "dialogs/DialogPlacement.h"
#include "stellarium_process/DriverWindow.h"

TfrmMinimizeDriverWindowSetup* frmMinimizeDriverWindowSetup = nullptr;

namespace {

// This is the client-area size that the bounds below are laid out for. For example, Close ends at
// 397 + 107 = 504 of 525, and the help pane ends at 24 + 480 = 504.
constexpr int kClientWidth = 525;
constexpr int kClientHeight = 506;
constexpr int kLabelWidth = 60;
constexpr int kLabelHeight = 13;
constexpr int kEditWidth = 121;
constexpr int kEditHeight = 21;
constexpr int kButtonWidth = 107;
constexpr int kButtonHeight = 25;

// HTML for the help pane; the br tags are markup for the viewer.
const std::wstring kHelpText =
    L"This configuration is used to identify the mount's driver window so that it can "
    L"be automatically minimized when the mount is connected. <br><br>"
    L"This option is of little value if the mount driver starts in the 'parked' mode "
    L"since you typically have to 'show' the driver window in order to unpark the mount. <br><br>"
    L"For this reason, enabling this option instructs Corvane to attempt to unpark your mount. <br><br>"
    L"In order to identify the window, enter two words that appear in the title of the "
    L"mount's driver window (case insensitive). The combination should be unique to the "
    L"window in question otherwise you may end up minimizing an incorrect window."
    L"<br><br>"
    L"A single word may work but there is a chance that more than one window matches. "
    L"You can use a partial word but do not include spaces and only a single word for "
    L"each entry. Use the 'Test' buttons to verify the setup.";

}  // namespace

TfrmMinimizeDriverWindowSetup::TfrmMinimizeDriverWindowSetup() : tk::Form(L"frmMinimizeDriverWindowSetup") {
    SetCaption(L"Setup Auto Minimize of Driver Window");
    SetBorderStyle(tk::TBorderStyle::Dialog);
    SetBorderIcons(tk::TBorderIcons{true, false, false});
    dialogs::SizeForClient(*this, kClientWidth, kClientHeight);

    // Leaving the help pane out of the tab order lets Tab move only between the edits and the
    // buttons.
    HtmlViewer1.SetBounds(24, 8, 480, 425);
    HtmlViewer1.defaultFontName = L"Times New Roman";
    HtmlViewer1.SetTabStop(false);

    // Each label's top sits 3 pixels below its edit's top, at 442 against 439, so the 13-pixel
    // text lines up inside the 21-pixel edit.
    labWordOne.SetBounds(24, 442, kLabelWidth, kLabelHeight);
    labWordOne.SetCaption(L"  Word 1 :");
    edtWordOne.SetBounds(88, 439, kEditWidth, kEditHeight);
    labWordTwo.SetBounds(264, 442, kLabelWidth, kLabelHeight);
    labWordTwo.SetCaption(L"  Word 2 :");
    edtWordTwo.SetBounds(318, 439, kEditWidth, kEditHeight);

    btnTestMinimize.SetBounds(168, 470, kButtonWidth, kButtonHeight);
    btnTestMinimize.SetCaption(L"Test Minimize");
    btnTestShow.SetBounds(284, 470, kButtonWidth, kButtonHeight);
    btnTestShow.SetCaption(L"Test Show");
    btnClose.SetBounds(397, 470, kButtonWidth, kButtonHeight);
    btnClose.SetCaption(L"Close");

    onShow = [this] { FormShow(); };
    btnTestMinimize.onClick = [this] { btnTestMinimizeClick(); };
    btnTestShow.onClick = [this] { btnTestShowClick(); };
    btnClose.onClick = [this] { btnCloseClick(); };
}

void TfrmMinimizeDriverWindowSetup::FormShow() {
    dialogs::LoadHelpPane(HtmlViewer1, kHelpText);

    // The colours are read at every showing, so a scheme changed since the last showing is applied
    // the next time.
    SetColor(Globals.uCurrentBackgroundColour);
    for (tk::GradientButton* b : {&btnTestMinimize, &btnTestShow, &btnClose})
        dialogs::SetFlatButtonColours(*b, Globals.uCurrentBackgroundColour, Globals.uCurrentFontColour);
    // The word fields keep the custom scheme's colours whichever scheme is in use.
    for (tk::Control* c : std::initializer_list<tk::Control*>{&labWordOne, &labWordTwo, &edtWordOne, &edtWordTwo})
        dialogs::SetCustomColours(*c);

    // The edits are refilled from Globals at each showing, so words typed and then left without
    // pressing Close do not come back.
    edtWordOne.SetText(Globals.uWordOne);
    edtWordTwo.SetText(Globals.uWordTwo);
}

// It tests the edits' current text, not the stored words, so words can be tried before they are
// kept. The result is ignored and no message is shown.
void TfrmMinimizeDriverWindowSetup::btnTestMinimizeClick() {
    utlMinimizeWindow(edtWordOne.Text(), edtWordTwo.Text());
}

void TfrmMinimizeDriverWindowSetup::btnTestShowClick() {
    utlShowWindow(edtWordOne.Text(), edtWordTwo.Text());
}

// Close is the only place that stores the words; closing the form any other way leaves Globals as
// they were.
void TfrmMinimizeDriverWindowSetup::btnCloseClick() {
    Globals.uWordOne = edtWordOne.Text();
    Globals.uWordTwo = edtWordTwo.Text();
    Close();
}

// The dialog is centred on its own outer size. When the modal loop ends, Globals hold new words
// only if Close was pressed.
void SetupMinimizeDriverWindowOptions() {
    tk::DialogForCall<TfrmMinimizeDriverWindowSetup> dialog(frmMinimizeDriverWindowSetup);
    TfrmMinimizeDriverWindowSetup& d = *dialog;
    dialogs::PlaceCentred(d, d.Width(), d.Height());
    // Without a window layer there is nothing to show; the dialog is still built and released.
    if (tk::Application::Instance().runner) d.ShowModal();
}
