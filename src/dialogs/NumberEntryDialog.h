#pragma once
// Asking the user for one number: a prompt, one entry, OK and Cancel. The value is accepted only
// inside inclusive bounds; until then the dialog stays open with a message.
#include <string>

#include "toolkit/Controls.h"
#include "toolkit/Form.h"
#include "toolkit/Types.h"

constexpr int GET_INTEGER = 2;
constexpr int GET_DOUBLE = 3;

// Both return 1 when OK closed the dialog with an accepted value and 2 when Cancel (or Esc)
// closed it; the entry's value is written to the out parameter in either case.
int JlGetInteger(const std::wstring& pCaption, const std::wstring& pPrompt, int pLoVal, int pDefaultResp, int pHiVal,
                 int& pIntResult, TColor pFrmBackgroundColor, TColor pSecondaryColor, TColor pFontColor,
                 TColor pRespBackgroundColor, TColor pRespFontColor);
// The accepted value is rounded to pNumDecimals places (a range error when pNumDecimals < 0).
int JlGetExtended(const std::wstring& pPrompt, const std::wstring& pCaption, long double pLoVal,
                  long double pDefaultResp, long double pHiVal, long double& pDblResult, int pNumDecimals,
                  TColor pFrmBackgroundColor, TColor pSecondaryColor, TColor pFontColor, TColor pRespBackgroundColor,
                  TColor pRespFontColor);

// value rounded to the count of decimals: Int(value * 10^decimals + 0.5) / 10^decimals.
double Rounder(long double value, int decimals);

// What the entries hold, read defensively: false for empty text, anything but a number (a real
// entry takes the user's decimal separator, and the user's thousands separator only between
// groups of three digits), and values that do not fit the type.
bool ParseIntegerEntry(const std::wstring& text, int& value);
bool ParseRealEntry(const std::wstring& text, long double& value);
// A real in general format, shortest form, up to 15 significant digits, with the user's decimal
// separator: 0.5, 2, 1.5 (0,5 where the decimal separator is a comma).
std::wstring GeneralNumberText(double value);
// A real as the real entry shows it: thousands separated, at most four decimals, without trailing
// zeros, in the user's separators. What is typed is taken at the entry's own decimal places.
std::wstring FormatRealEntry(long double value);

class TfrmJlGetInput : public tk::Form {
public:
    TfrmJlGetInput();

    tk::Label labPrompt{L"labPrompt", this};
    tk::Edit realResponse{L"realResponse", this};
    tk::Edit intResponse{L"intResponse", this};
    tk::GradientButton btnOK{L"btnOK", this};
    tk::GradientButton btnCancel{L"btnCancel", this};
    // Decimal places of the real entry.
    int realDecimals = 0;

    void FormShow();
    void btnOKClick();
    bool intResponseKeyPress(wchar_t& key);
    bool realResponseKeyPress(wchar_t& key);
    // The entry in use.
    tk::Edit& Response();
};

// The dialog while a call runs.
extern TfrmJlGetInput* frmJlGetInput;
