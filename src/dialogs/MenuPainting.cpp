#include "dialogs/MenuPainting.h"

namespace {

constexpr unsigned kMainItemFlags = tk::DT_CENTER_ | tk::DT_VCENTER_ | tk::DT_SINGLELINE_ | tk::DT_NOCLIP_;  // $125
constexpr unsigned kSubItemFlags = tk::DT_VCENTER_ | tk::DT_SINGLELINE_ | tk::DT_NOCLIP_;                   // $124
// Room on the left of a drop-down caption for the check mark.
const std::wstring kCheckRoom = L"         ";
constexpr int kCheckBoxSize = 20;

TMenuKeyPress gMenuKeyPress = nullptr;

// The part every item painter shares: background, text style, and the frame of a highlighted
// item. Returns the shrunk rectangle the item is drawn in; the right column and bottom row of
// ARect stay unpainted so neighbouring items keep a one-pixel gap.
TRect PaintItem(const tk::MenuItem& item, tk::Canvas& canvas, const TRect& ARect, bool selected,
                TColor background, TColor fontColor, const std::wstring& text, unsigned flags,
                TColor borderColor) {
    TRect r = ARect;
    r.right -= 1;
    r.bottom -= 1;
    canvas.FillRect(r, background);
    const bool enabled = item.Enabled();
    canvas.SetFontBold(enabled && selected);
    canvas.SetFontColor(enabled ? fontColor : clGray);
    canvas.DrawTextRect(text, r, flags);
    if (selected && enabled) canvas.FrameRect(r, borderColor);
    return r;
}

}  // namespace

void DrawMainMenuItem(const tk::MenuItem& pMenuItem, tk::Canvas& ACanvas, const TRect& ARect, bool Selected,
                      TColor pBackgroundColor, TColor pFontColorSelected, TColor pSelectedBorderColor) {
    PaintItem(pMenuItem, ACanvas, ARect, Selected, pBackgroundColor, pFontColorSelected, pMenuItem.Caption(),
              kMainItemFlags, pSelectedBorderColor);
}

void DrawSubMenuItem(const tk::MenuItem& pMenuItem, tk::Canvas& ACanvas, const TRect& ARect, bool Selected,
                     TColor pBackgroundColor, TColor pFontColorSelected, TColor pSelectedBorderColor) {
    const TRect r = PaintItem(pMenuItem, ACanvas, ARect, Selected, pBackgroundColor, pFontColorSelected,
                              kCheckRoom + pMenuItem.Caption(), kSubItemFlags, pSelectedBorderColor);
    if (!pMenuItem.Checked()) return;
    const int h = ACanvas.TextHeight(L"W");
    const int top = r.top + (r.height() - h) / 2;
    // The box is at x 0 of the surface, not of the item: it lies over the leading blanks.
    ACanvas.DrawMenuCheck(TRect{0, top, kCheckBoxSize, top + kCheckBoxSize});
}

void DrawLastMenuItem(tk::Canvas& ACanvas, const TRect& ARect, int pFrmWidth, TColor pColor) {
    TRect r = ARect;
    r.right = pFrmWidth;
    ACanvas.FillRect(r, pColor);
}

void ActivateMainMenu(tk::Form& pFrm) {
    pFrm.SetFocus(pFrm.ActiveControl());
    if (gMenuKeyPress) gMenuKeyPress();
}

TMenuKeyPress SetMenuKeyPress(TMenuKeyPress press) {
    TMenuKeyPress old = gMenuKeyPress;
    gMenuKeyPress = press;
    return old;
}

