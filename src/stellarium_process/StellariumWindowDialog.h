#pragma once
// The dialog in which the user chooses the size and place of Stellarium's window; the choice is
// kept in program-wide variables until the configuration update writes it into config.ini.
#include <array>
#include <string>

#include "toolkit/Controls.h"
#include "toolkit/Form.h"

// The five custom values as the settings reader keeps them: at least 600 by 480, never left of
// or above the screen's corner.
struct TCustomWindowValues {
    int screen = 0, x = 0, y = 0, w = 800, h = 600;
};

// Reads the texts of the screen number, x, y, width and height edits. An empty text takes its
// default (0, 0, 0, 800, 600); anything but decimal digits that fit an integer is refused, and
// error then holds a message naming the field. Nothing is returned half read.
bool ReadCustomWindowValues(const std::array<std::wstring, 5>& texts, TCustomWindowValues& values,
                            std::wstring& error);

class TfrmSetupCustomStellariumWindow : public tk::Form {
public:
    TfrmSetupCustomStellariumWindow();

    tk::Label labWindowSize{L"labWindowSize", this};
    tk::ComboBox lisWindowSize{L"lisWindowSize", this};
    tk::HtmlView HtmlViewer1{L"HtmlViewer1", this};
    tk::Label labScreen_num{L"labScreen_num", this};
    tk::Edit edtScreen_num{L"edtScreen_num", this};
    tk::Label labScreen_x{L"labScreen_x", this};
    tk::Edit edtScreen_x{L"edtScreen_x", this};
    tk::Label labScreen_y{L"labScreen_y", this};
    tk::Edit edtScreen_y{L"edtScreen_y", this};
    tk::Label labScreen_w{L"labScreen_w", this};
    tk::Edit edtScreen_w{L"edtScreen_w", this};
    tk::Label labScreen_h{L"labScreen_h", this};
    tk::Edit edtScreen_h{L"edtScreen_h", this};
    tk::GradientButton btnCancel{L"btnCancel", this};
    tk::GradientButton btnSave{L"btnSave", this};

    void FormShow();
    // Closes with the result 1 only when every value can be stored; otherwise says which value is
    // wrong and stays open.
    void btnSaveClick();

    // What Save accepted; stored by SetupStellariumSizeAndPosition.
    TCustomWindowValues saved;
};

// The dialog while SetupStellariumSizeAndPosition runs, none otherwise.
extern TfrmSetupCustomStellariumWindow* frmSetupCustomStellariumWindow;

// Shows the dialog modally and, after Save, stores its values in the program-wide variables (a
// list with nothing chosen keeps the choice stored before). Returns 1 after Save, 2 after Cancel
// or the close box.
int SetupStellariumSizeAndPosition();
