/*
 * Builds and runs the dialog for the size and place of Stellarium's window. The constructor lays
 * out a preset list, a help pane and five digit edits. FormShow loads the edits from the
 * program-wide values each time the dialog opens. Save checks the texts into saved without
 * touching the program-wide values. SetupStellariumSizeAndPosition copies saved and the list
 * choice into those values only after the dialog closes with OK.
 */
#include "stellarium_process/StellariumWindowDialog.h"

#include <algorithm>
#include <initializer_list>

#include "common/Datamodule.h"
#include "dialogs/DialogColours.h"
#include "dialogs/DialogPlacement.h"
#include "dialogs/MessageDialog.h"
#include "toolkit/Html.h"
#include "toolkit/IniFile.h"
#include "toolkit/Platform.h"
#include "toolkit/Text.h"

TfrmSetupCustomStellariumWindow* frmSetupCustomStellariumWindow = nullptr;

namespace {

// Layout sizes in pixels; the positions in the constructor assume the 519 by 344 client area.
constexpr int kClientWidth = 519;
constexpr int kClientHeight = 344;
constexpr int kLabelHeight = 13;
constexpr int kEditWidth = 57;
constexpr int kEditHeight = 21;
constexpr int kButtonWidth = 107;
constexpr int kButtonHeight = 25;
// The smallest window Stellarium is given, as the settings reader keeps it.
constexpr int kMinWidth = 600;
constexpr int kMinHeight = 480;

const wchar_t* const kCaption = L"Setup Custom Stellarium Window";

const std::wstring kHelpText =
    L"Use the drop-down selection above to select a pre-programmed Stellarium Window size.<br><br>"
    L"If you select 'custom' as the option, you will enable the settings shown below "
    L"(including an alternative screen, if you have more than one). "
    L"The values you enter are only minimally checked so be sure to use reasonable values.";

// One edit's name for error messages and the text used when the edit is empty.
struct TField {
    const wchar_t* name;
    const wchar_t* defaultText;
};
// The order is screen, x, y, width and height, matching the texts array in ReadCustomWindowValues
// and in btnSaveClick. Reordering one without the other would check a value against the wrong
// default and name.
const TField kFields[5] = {
    {L"screen number", L"0"}, {L"X position", L"0"}, {L"Y position", L"0"}, {L"width", L"800"}, {L"height", L"600"},
};

// A label whose right edge is at the given x.
void PlaceRightAligned(tk::Label& l, int right, int top, int width, const std::wstring& caption) {
    l.alignRight = true;
    l.SetBounds(right - width, top, width, kLabelHeight);
    l.SetCaption(caption);
}

void PlaceDigitEdit(tk::Edit& e, int left, int top, int maxLength) {
    e.SetBounds(left, top, kEditWidth, kEditHeight);
    e.alignRight = true;
    e.maxLength = maxLength;
    // Typing is limited to control characters, so Backspace still works, and ASCII digits. The
    // texts are checked again on Save.
    e.onKeyPress = [](wchar_t& key) { return key < 0x20 || tk::IsAsciiDigit(key); };
}

}  // namespace

bool ReadCustomWindowValues(const std::array<std::wstring, 5>& texts, TCustomWindowValues& values,
                            std::wstring& error) {
    // All five are parsed into this array first and copied to values only after every one passes,
    // so a failure leaves values as it was.
    int read[5] = {};
    for (size_t i = 0; i < texts.size(); ++i) {
        // An empty edit counts as its default: an empty width reads as "800".
        const std::wstring text = texts[i].empty() ? kFields[i].defaultText : texts[i];
        // Digits alone are not enough, since a digit string too large for an int must also fail
        // the parse. Because a minus sign is not a digit, x and y never come out negative.
        if (!tk::IsDigits(text) || !tk::TryParseIniInteger(text, read[i])) {
            // Pasted text is shown as it is, not taken as markup of the message.
            error = L"\"" + tk::HtmlText(texts[i]) + L"\" is not a valid " + kFields[i].name +
                    L". Please enter digits only.<br>Nothing has been saved.";
            return false;
        }
    }
    values.screen = read[0];
    values.x = read[1];
    values.y = read[2];
    // Small sizes are raised, not refused: a width of 500 is stored as 600, and a height of 300 as
    // 480.
    values.w = std::max(read[3], kMinWidth);
    values.h = std::max(read[4], kMinHeight);
    return true;
}

TfrmSetupCustomStellariumWindow::TfrmSetupCustomStellariumWindow() : tk::Form(L"frmSetupCustomStellariumWindow") {
    SetCaption(kCaption);
    SetBorderStyle(tk::TBorderStyle::Dialog);
    SetBorderIcons(tk::TBorderIcons{true, false, false});
    // Sizes the outer window so that its client area, not the whole frame, is 519 by 344.
    dialogs::SizeForClient(*this, kClientWidth, kClientHeight);

    // The label's right edge is at 149, so it spans 24 to 149 and ends just left of the list at
    // 150.
    PlaceRightAligned(labWindowSize, 24 + 125, 19, 125, L"Default Stellarium Size: ");
    lisWindowSize.SetBounds(150, 16, 108, kEditHeight);
    // The list takes only its own items, so its index always names a preset.
    lisWindowSize.dropDownList = true;
    // The chosen index is stored as uWindowSizeIndex, so inserting or reordering items changes
    // what a stored index means.
    lisWindowSize.SetItems(
        {L"maximized", L"640x480", L"800x600", L"1024x768", L"1280x960", L"1280x1024", L"1360x768", L"custom"});

    HtmlViewer1.SetBounds(24, 56, 480, 161);
    HtmlViewer1.defaultFontName = L"Times New Roman";
    HtmlViewer1.SetTabStop(false);

    PlaceRightAligned(labScreen_num, 300, 229, 160, L"Screen Number (usually 0): ");
    // A maximum length of 1 limits the screen to 0 through 9. The other edits allow four digits,
    // up to 9999.
    PlaceDigitEdit(edtScreen_num, 312, 226, 1);
    PlaceRightAligned(labScreen_x, 189, 254, 120, L"Screen X position: ");
    PlaceDigitEdit(edtScreen_x, 201, 251, 4);
    PlaceRightAligned(labScreen_y, 385, 254, 120, L"Screen Y position: ");
    PlaceDigitEdit(edtScreen_y, 397, 251, 4);
    PlaceRightAligned(labScreen_w, 189, 283, 120, L"Screen Width: ");
    PlaceDigitEdit(edtScreen_w, 201, 280, 4);
    PlaceRightAligned(labScreen_h, 385, 283, 120, L"Screen Height: ");
    PlaceDigitEdit(edtScreen_h, 397, 280, 4);

    btnCancel.SetBounds(149, 307, kButtonWidth, kButtonHeight);
    btnCancel.SetCaption(L"Cancel");
    // Cancel closes the dialog through its modal result, and isCancel lets Escape do the same.
    // Save has no modal result, so only btnSaveClick can close the dialog with OK.
    btnCancel.modalResult = tk::mrCancel;
    btnCancel.isCancel = true;
    btnSave.SetBounds(296, 307, kButtonWidth, kButtonHeight);
    btnSave.SetCaption(L"Save");

    onShow = [this] { FormShow(); };
    btnSave.onClick = [this] { btnSaveClick(); };
}

void TfrmSetupCustomStellariumWindow::FormShow() {
    dialogs::LoadHelpPane(HtmlViewer1, kHelpText);

    // Colours are applied on every show, so a colour change made since the last opening is picked
    // up.
    SetColor(Globals.uCurrentBackgroundColour);
    for (tk::GradientButton* b : {&btnCancel, &btnSave})
        dialogs::SetFlatButtonColours(*b, Globals.uCurrentBackgroundColour, Globals.uCurrentFontColour);
    for (tk::Control* c : std::initializer_list<tk::Control*>{
             &lisWindowSize, &labWindowSize, &labScreen_num, &labScreen_x, &labScreen_y, &labScreen_w, &labScreen_h,
             &edtScreen_num, &edtScreen_x, &edtScreen_y, &edtScreen_w, &edtScreen_h})
        dialogs::SetCustomColours(*c);

    // The edits show the stored values, not what was typed before an earlier Cancel.
    edtScreen_num.SetText(std::to_wstring(Globals.uStellariumCustom_screen));
    edtScreen_x.SetText(std::to_wstring(Globals.uStellariumCustom_x));
    edtScreen_y.SetText(std::to_wstring(Globals.uStellariumCustom_y));
    edtScreen_w.SetText(std::to_wstring(Globals.uStellariumCustom_w));
    edtScreen_h.SetText(std::to_wstring(Globals.uStellariumCustom_h));
    lisWindowSize.SetItemIndex(Globals.uWindowSizeIndex);
}

void TfrmSetupCustomStellariumWindow::btnSaveClick() {
    std::wstring error;
    // Accepted values go into saved only; the program-wide values change later, in
    // SetupStellariumSizeAndPosition.
    if (!ReadCustomWindowValues(
            {edtScreen_num.Text(), edtScreen_x.Text(), edtScreen_y.Text(), edtScreen_w.Text(), edtScreen_h.Text()},
            saved, error)) {
        // The dialog stays open after the message so the user can correct the named field.
        MsgInformation(error, kCaption, 400);
        return;
    }
    SetModalResult(tk::mrOk);
}

int SetupStellariumSizeAndPosition() {
    // The dialog object exists and frmSetupCustomStellariumWindow points to it only while this
    // call runs.
    tk::DialogForCall<TfrmSetupCustomStellariumWindow> dialog(frmSetupCustomStellariumWindow);
    TfrmSetupCustomStellariumWindow& d = *dialog;
    dialogs::PlaceCentred(d, d.Width(), d.Height());
    // Without a window layer there is nothing to show: as a Cancel.
    const int result = tk::Application::Instance().runner ? d.ShowModal() : tk::mrCancel;
    // After Cancel nothing stored changes.
    if (result != tk::mrOk) return result;
    Globals.uStellariumCustom_screen = d.saved.screen;
    Globals.uStellariumCustom_x = d.saved.x;
    Globals.uStellariumCustom_y = d.saved.y;
    Globals.uStellariumCustom_w = d.saved.w;
    Globals.uStellariumCustom_h = d.saved.h;
    // With nothing chosen the index is -1, and the earlier choice and its text stay. A choice of
    // "1024x768" stores index 3 and that text.
    if (d.lisWindowSize.ItemIndex() >= 0) {
        Globals.uWindowSizeIndex = d.lisWindowSize.ItemIndex();
        Globals.uStellariumCustom_WinSize = d.lisWindowSize.Text();
    }
    return result;
}
