/*
 * Asks the user for one whole or real number within bounds in a small modal window. JlGetInteger
 * and JlGetExtended each record the kind of number and its bounds in unit state, lay the window
 * out with Prepare and show it modally. Key filters let through only characters a number of that
 * kind can use. OK parses the entry and checks it against the bounds: it closes the window only
 * when the value fits, else it shows an error message and returns focus to the entry. After the
 * window closes, the call parses the entry again, and keeps the default when that fails.
 */
#include "dialogs/NumberEntryDialog.h"

#include <cmath>
#include <cwctype>
#include <limits>

#include "dialogs/DialogColours.h"
#include "dialogs/DialogPlacement.h"
#include "dialogs/MessageDialog.h"
#include "toolkit/Exceptions.h"
#include "toolkit/Platform.h"
#include "toolkit/Text.h"

TfrmJlGetInput* frmJlGetInput = nullptr;

namespace {

// The running call's kind of number and its bounds.
int gType = 0;
// Read by btnOKClick for the range check and for the bounds named in the error message.
int gLoIntVal = 0, gHiIntVal = 0;
double gLoRealVal = 0, gHiRealVal = 0;

using dialogs::CheckedAdd;
using dialogs::CheckedSub;

constexpr int kButtonWidth = 75;
constexpr int kButtonHeight = 25;
// The default real value is shown at four decimals, with trailing zeros and a bare point dropped.
constexpr int kRealDisplayDecimals = 4;
// Long enough for any value the program asks for; a pasted flood stops here.
constexpr int kIntEntryLength = 10;
constexpr int kRealEntryLength = 20;


// Steps shared by both calls: the window, the prompt, the entry, the buttons, size and place.
void Prepare(TfrmJlGetInput& f, const std::wstring& caption, const std::wstring& prompt, tk::Edit& entry,
             const std::wstring& text, TColor frm, TColor secondary, TColor font, TColor respBackground,
             TColor respFont) {
    f.SetCaption(caption);
    f.SetColor(frm);
    f.labPrompt.SetCaption(prompt);
    f.labPrompt.SetFontColor(font);
    // The label is sized to its measured text, so the entry that follows never overlaps the
    // prompt.
    f.labPrompt.SetBounds(20, 20, dialogs::TextWidth(prompt, f.labPrompt.Font()), f.labPrompt.Height());

    entry.SetFontColor(respFont);
    entry.SetColor(respBackground);
    entry.alignRight = true;
    // The entry starts 10 px right of the label and 2 px above it, and is as wide as OK (75 px as
    // the constructor sets it).
    entry.SetBounds(CheckedAdd(CheckedAdd(f.labPrompt.Left(), f.labPrompt.Width()), 10),
                    CheckedSub(f.labPrompt.Top(), 2), f.btnOK.Width(), entry.Height());
    entry.SetText(text);
    // Both entries live on one form, so the one this call does not use is hidden.
    for (tk::Edit* e : {&f.intResponse, &f.realResponse}) e->SetVisible(e == &entry);

    // OK sits 35 px below the entry's top. Cancel sits to its left with a 4 px gap: with the entry
    // at x = 200, OK is at 200 and Cancel at 200 - 75 - 4 = 121.
    f.btnOK.SetBounds(entry.Left(), CheckedAdd(entry.Top(), 35), kButtonWidth, kButtonHeight);
    f.btnCancel.SetBounds(CheckedSub(CheckedSub(f.btnOK.Left(), f.btnCancel.Width()), 4), f.btnOK.Top(), kButtonWidth,
                          kButtonHeight);
    for (tk::GradientButton* b : {&f.btnOK, &f.btnCancel}) {
        dialogs::SetGradientButtonColours(*b, frm, secondary);
        b->SetFontColor(font);
    }

    // Example: a 150 px prompt with the 75 px entry gives a window 285 px wide.
    const int width = CheckedAdd(CheckedAdd(f.labPrompt.Width(), entry.Width()), 60);
    const int height = CheckedAdd(CheckedAdd(f.btnOK.Top(), f.btnOK.Height()), 50);
    dialogs::PlaceCentredOnScreen(f, width, height);
}


long double Power10(int decimals) {
    long double p = 1;
    for (int i = 0; i < decimals; ++i) p *= 10;
    return p;
}

}  // namespace

// Rounds half up by adding 0.5 and truncating. For example, 2.36 at one decimal is 23.6 + 0.5 =
// 24.1, which truncates to 24, giving 2.4.
double Rounder(long double value, int decimals) {
    const long double p = Power10(decimals);
    return static_cast<double>(std::trunc(value * p + 0.5L) / p);
}

// Takes only ASCII digits, with no sign and at most 10 of them. Nine digits end at most at
// 999999999, and the last step's largest result 9999999999 still fits the long long, so the only
// way to exceed int is the check below. On failure value is left untouched, which the callers rely
// on to keep their default.
bool ParseIntegerEntry(const std::wstring& text, int& value) {
    if (text.empty() || text.size() > 10) return false;
    long long v = 0;
    for (wchar_t c : text) {
        if (!tk::IsAsciiDigit(c)) return false;
        v = v * 10 + (c - L'0');
    }
    if (v > std::numeric_limits<int>::max()) return false;
    value = static_cast<int>(v);
    return true;
}

// Reads the entry in the user's separators, after trimming spaces, with an optional leading sign,
// and passes strtold an ASCII form. With "." and ",": "1,234.5" becomes "1234.5". "12,34" fails
// after the loop because its last group has two digits. "1234,567" fails at the separator because
// four digits come before it.
bool ParseRealEntry(const std::wstring& text, long double& value) {
    const tk::NumberFormat format = tk::GetPlatform().UserNumberFormat();
    const wchar_t decimal = format.decimalSeparator, thousands = format.thousandSeparator;
    const std::wstring entry = tk::TrimIf(text, [](wchar_t c) { return c == L' '; });
    if (entry.empty()) return false;
    // The number in the form the conversion reads: sign, digits, ".".
    std::string digits;
    bool point = false, anyDigit = false;
    // A thousands separator is taken only between groups: after one to three digits, with
    // exactly three digits after each separator. Any other one makes the entry no number.
    bool grouped = false;
    int groupDigits = 0;
    // Before the first separator a group may have any length; after one, the current group must
    // have exactly three digits.
    const auto groupsComplete = [&] { return !grouped || groupDigits == 3; };
    size_t i = 0;
    if (entry[i] == L'-' || entry[i] == L'+') digits += static_cast<char>(entry[i++]);
    for (; i < entry.size(); ++i) {
        const wchar_t c = entry[i];
        if (tk::IsAsciiDigit(c)) {
            digits += static_cast<char>(c);
            anyDigit = true;
            // Digits after the decimal point do not belong to any group.
            if (!point) ++groupDigits;
        } else if (c == decimal && !point) {
            if (!groupsComplete()) return false;
            digits += '.';
            point = true;
        } else if (thousands != 0 && c == thousands && !point) {
            if (groupDigits < 1 || groupDigits > 3 || !groupsComplete()) return false;
            grouped = true;
            groupDigits = 0;
        } else {
            return false;
        }
    }
    // With a point present, the groups were already checked when the point was read.
    if (!point && !groupsComplete()) return false;
    // An entry of only a sign or a point has no digit and is refused.
    if (!anyDigit || digits.size() > 40) return false;
    const long double v = std::strtold(digits.c_str(), nullptr);
    // Non-finite values and values beyond 1e15 in size are refused; value keeps what it held.
    if (!std::isfinite(v) || std::fabs(v) > 1e15L) return false;
    value = v;
    return true;
}

namespace {

// A number written with "." (and "," between groups) in the user's separators.
std::wstring WithUsersSeparators(std::wstring s) {
    // A "," is dropped when the user has no thousands separator.
    const tk::NumberFormat format = tk::GetPlatform().UserNumberFormat();
    std::wstring out;
    for (wchar_t c : s) {
        if (c == L'.')
            out += format.decimalSeparator;
        else if (c != L',')
            out += c;
        else if (format.thousandSeparator != 0)
            out += format.thousandSeparator;
    }
    return out;
}

}  // namespace

// Uses up to 15 significant digits and may use exponent form, so 1e20 prints as 1e+20. It is only
// used for the bounds in the error message.
std::wstring GeneralNumberText(double value) {
    wchar_t buf[64];
    std::swprintf(buf, 64, L"%.15g", value);
    return WithUsersSeparators(buf);
}

std::wstring FormatRealEntry(long double value) {
    wchar_t buf[64];
    std::swprintf(buf, 64, L"%.*Lf", kRealDisplayDecimals, value);
    std::wstring s = buf;
    if (s.find(L'.') != std::wstring::npos) {
        while (s.back() == L'0') s.pop_back();
        if (s.back() == L'.') s.pop_back();
    }
    const size_t sign = (!s.empty() && s[0] == L'-') ? 1 : 0;
    size_t end = s.find(L'.');
    if (end == std::wstring::npos) end = s.size();
    for (int pos = static_cast<int>(end) - 3; pos > static_cast<int>(sign); pos -= 3) s.insert(pos, 1, L',');
    return WithUsersSeparators(s);
}

TfrmJlGetInput::TfrmJlGetInput() : tk::Form(L"frmJlGetInput") {
    SetBorderStyle(tk::TBorderStyle::Dialog);
    SetBorderIcons(tk::TBorderIcons{false, false, false});
    SetFont(tk::TFont{L"Arial", 11, false, clBlack});
    labPrompt.SetBounds(20, 20, 0, 16);
    intResponse.SetBounds(0, 0, kButtonWidth, 21);
    realResponse.SetBounds(0, 0, kButtonWidth, 21);
    // The entry's length limit is 10 for whole numbers and 20 for real ones.
    intResponse.maxLength = kIntEntryLength;
    realResponse.maxLength = kRealEntryLength;
    btnOK.SetCaption(L"OK");
    btnCancel.SetCaption(L"Cancel");
    for (tk::GradientButton* b : {&btnOK, &btnCancel}) dialogs::SetGradientButtonBorders(*b);
    btnOK.isDefault = true;
    btnOK.SetBounds(0, 0, kButtonWidth, kButtonHeight);
    btnCancel.isCancel = true;
    // Cancel closes the window with result 2. OK has no modal result of its own and closes the
    // window only through btnOKClick once the value fits.
    btnCancel.modalResult = 2;
    btnCancel.SetBounds(0, 0, kButtonWidth, kButtonHeight);
    btnOK.onClick = [this] { btnOKClick(); };
    intResponse.onKeyPress = [this](wchar_t& key) { return intResponseKeyPress(key); };
    realResponse.onKeyPress = [this](wchar_t& key) { return realResponseKeyPress(key); };
    onShow = [this] { FormShow(); };
}

tk::Edit& TfrmJlGetInput::Response() {
    return gType == GET_INTEGER ? intResponse : realResponse;
}

// Focus goes to OK first, so for a real number Enter accepts the default. A whole-number entry
// takes focus instead.
void TfrmJlGetInput::FormShow() {
    SetFocus(&btnOK);
    Response().SetVisible(true);
    // Enter at once accepts the real value shown; a whole number is typed over.
    if (gType == GET_INTEGER) SetFocus(&intResponse);
}

namespace {

// Enter and Esc reach the dialog's buttons whatever the entry's filter says.
bool IsDialogKey(wchar_t key) {
    return key == L'\r' || key == 27;
}

// A refused key beeps and is not taken.
bool Refuse() {
    tk::GetPlatform().MessageBeep(16);
    return false;
}

}  // namespace

bool TfrmJlGetInput::intResponseKeyPress(wchar_t& key) {
    // No sign key is passed here, and none in realResponseKeyPress either.
    if (key == L'\b' || IsDialogKey(key) || tk::IsAsciiDigit(key)) return true;
    return Refuse();
}

bool TfrmJlGetInput::realResponseKeyPress(wchar_t& key) {
    const tk::NumberFormat format = tk::GetPlatform().UserNumberFormat();
    if (key == L'\b' || IsDialogKey(key) || tk::IsAsciiDigit(key) || key == format.decimalSeparator ||
        (format.thousandSeparator != 0 && key == format.thousandSeparator))
        return true;
    return Refuse();
}

// An entry that does not parse counts as out of range and gets the same message. For a real number
// the value and both bounds are first rounded to realDecimals, so with one decimal 2.04 passes an
// upper bound of 2.0.
void TfrmJlGetInput::btnOKClick() {
    SetFocus(&btnOK);
    bool accepted = false;
    std::wstring lo, hi;
    if (gType == GET_INTEGER) {
        int value = 0;
        accepted = ParseIntegerEntry(intResponse.Text(), value) && gLoIntVal <= value && value <= gHiIntVal;
        lo = std::to_wstring(gLoIntVal);
        hi = std::to_wstring(gHiIntVal);
    } else {
        long double value = 0;
        const int d = realDecimals;
        accepted = ParseRealEntry(realResponse.Text(), value) && Rounder(gLoRealVal, d) <= Rounder(value, d) &&
                   Rounder(value, d) <= Rounder(gHiRealVal, d);
        lo = GeneralNumberText(gLoRealVal);
        hi = GeneralNumberText(gHiRealVal);
    }
    if (accepted) {
        SetModalResult(1);
        return;
    }
    // The error message uses fixed black and red colours and a single Continue button; its answer
    // is not used.
    JlMsgHTML(L"<font color=red>Value must be between " + lo + L" and " + hi + L" inclusive." + L"</font>",
              L"Value Error", 320, dlBUTTON_CONTINUE, dlBUTTON_CONTINUE, clBlack, clBlack, clBlack, clRed);
    SetFocus(&Response());
}

int JlGetInteger(const std::wstring& pCaption, const std::wstring& pPrompt, int pLoVal, int pDefaultResp, int pHiVal,
                 int& pIntResult, TColor pFrmBackgroundColor, TColor pSecondaryColor, TColor pFontColor,
                 TColor pRespBackgroundColor, TColor pRespFontColor) {
    tk::DialogForCall<TfrmJlGetInput> dialog(frmJlGetInput);
    TfrmJlGetInput& f = *dialog;
    gType = GET_INTEGER;
    gLoIntVal = pLoVal;
    gHiIntVal = pHiVal;
    Prepare(f, pCaption, pPrompt, f.intResponse, std::to_wstring(pDefaultResp), pFrmBackgroundColor, pSecondaryColor,
            pFontColor, pRespBackgroundColor, pRespFontColor);
    // Any close other than an accepted OK, such as Cancel or Esc, is reported as 2.
    const int result = f.ShowModal() == 1 ? 1 : 2;
    int value = pDefaultResp;
    // pIntResult is set whichever way the window closed; an entry that does not parse leaves the
    // default.
    ParseIntegerEntry(f.intResponse.Text(), value);
    pIntResult = value;
    return result;
}

int JlGetExtended(const std::wstring& pPrompt, const std::wstring& pCaption, long double pLoVal,
                  long double pDefaultResp, long double pHiVal, long double& pDblResult, int pNumDecimals,
                  TColor pFrmBackgroundColor, TColor pSecondaryColor, TColor pFontColor, TColor pRespBackgroundColor,
                  TColor pRespFontColor) {
    // A negative number of decimals is rejected before anything is shown.
    if (pNumDecimals < 0) throw ERangeError(L"Range check error");
    tk::DialogForCall<TfrmJlGetInput> dialog(frmJlGetInput);
    TfrmJlGetInput& f = *dialog;
    gType = GET_DOUBLE;
    // The bounds are kept as double; the check in btnOKClick compares them after rounding.
    gLoRealVal = static_cast<double>(pLoVal);
    gHiRealVal = static_cast<double>(pHiVal);
    f.realDecimals = pNumDecimals;
    Prepare(f, pCaption, pPrompt, f.realResponse, FormatRealEntry(pDefaultResp), pFrmBackgroundColor,
            pSecondaryColor, pFontColor, pRespBackgroundColor, pRespFontColor);
    const int result = f.ShowModal() == 1 ? 1 : 2;
    long double value = pDefaultResp;
    ParseRealEntry(f.realResponse.Text(), value);
    // The entry holds its value at its own decimal places: a typed 2.04 is 2.0 at one decimal.
    pDblResult = Rounder(value, pNumDecimals);
    return result;
}
