#pragma once
// The dialog in which the user enters and tries the two title words that find the mount
// driver's window.
#include "toolkit/Controls.h"
#include "toolkit/Form.h"

class TfrmMinimizeDriverWindowSetup : public tk::Form {
public:
    TfrmMinimizeDriverWindowSetup();

    tk::HtmlView HtmlViewer1{L"HtmlViewer1", this};
    tk::Label labWordOne{L"labWordOne", this};
    tk::Edit edtWordOne{L"edtWordOne", this};
    tk::Label labWordTwo{L"labWordTwo", this};
    tk::Edit edtWordTwo{L"edtWordTwo", this};
    tk::GradientButton btnTestMinimize{L"btnTestMinimize", this};
    tk::GradientButton btnTestShow{L"btnTestShow", this};
    tk::GradientButton btnClose{L"btnClose", this};

    void FormShow();
    void btnTestMinimizeClick();
    void btnTestShowClick();
    void btnCloseClick();
};

// The dialog while SetupMinimizeDriverWindowOptions runs, none otherwise.
extern TfrmMinimizeDriverWindowSetup* frmMinimizeDriverWindowSetup;

// Shows the dialog modally; its Close button stores the two words in uWordOne and uWordTwo.
void SetupMinimizeDriverWindowOptions();
