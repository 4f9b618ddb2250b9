#pragma once
// The about box: the program's title and product version.
#include "toolkit/Controls.h"
#include "toolkit/Form.h"

class TfrmAbout : public tk::Form {
public:
    TfrmAbout();  // builds the window and runs FormCreate

    tk::Label labelTitle{L"labelTitle", this};
    tk::Label labelVersion{L"labelVersion", this};
    tk::Button BitBtn1{L"BitBtn1", this};

    void FormCreate();
};

// The about box while DisplayAbout runs, none otherwise.
extern TfrmAbout* frmAbout;

// Shows the about box modally and returns when it is closed.
void DisplayAbout();
