/*
 * Builds the about box with a fixed layout and fills in its title and version when it is
 * constructed. DisplayAbout shows it modally, centred over the main window.
 */
#include "dialogs/AboutDlg.h"

#include "dialogs/DialogPlacement.h"
#include "toolkit/Platform.h"

TfrmAbout* frmAbout = nullptr;

namespace {
constexpr int kClientWidth = 339;
constexpr int kClientHeight = 218;
}  // namespace

TfrmAbout::TfrmAbout() : tk::Form(L"frmAbout") {
    SetCaption(L"About");
    SetBorderStyle(tk::TBorderStyle::ToolWindow);
    SetBorderIcons(tk::TBorderIcons{true, false, false});
    SetColor(clWhite);
    const tk::TFont font{L"MS Sans Serif", 11, false, clBlack};
    SetFont(font);
    dialogs::SizeForClient(*this, kClientWidth, kClientHeight);

    labelTitle.SetBounds(13, 5, 306, 23);
    labelTitle.alignCenter = true;
    labelTitle.SetFont(tk::TFont{font.name, 19, true, clBlack});
    labelTitle.SetColor(clWhite);

    labelVersion.SetBounds(12, 131, 320, 13);
    labelVersion.alignCenter = true;
    labelVersion.SetFont(font);
    labelVersion.SetColor(clWhite);

    BitBtn1.SetBounds(129, 182, 76, 25);
    BitBtn1.SetCaption(L"OK");
    BitBtn1.SetFont(font);
    BitBtn1.isDefault = true;
    // OK ends the modal show with mrOk; DisplayAbout does not read the result.
    BitBtn1.modalResult = tk::mrOk;

    // FormCreate runs last, after the labels have their bounds and fonts, so the captions go onto
    // controls that are already finished.
    FormCreate();
}

void TfrmAbout::FormCreate() {
    labelTitle.SetCaption(tk::Application::Instance().Title());
    labelVersion.SetCaption(L"Version: " + tk::GetPlatform().ProductVersion());
}

void DisplayAbout() {
    tk::DialogForCall<TfrmAbout> about(frmAbout);
    // The box is placed using the outer size that SizeForClient already set in the constructor.
    dialogs::PlaceCentred(*about, about->Width(), about->Height());
    // Without a window layer there is nothing to show; the box is still built and released.
    if (tk::Application::Instance().runner) about->ShowModal();
}
