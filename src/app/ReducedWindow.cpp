// The reduced window: the strip the main window shrinks to at the place the Options menu says,
// restored by a click on its title bar, and the window's size limits.
#include "app/Main.h"
#include "app/ReducedWindow.h"
#include "common/Datamodule.h"
#include "dialogs/DialogPlacement.h"
#include "toolkit/Platform.h"

namespace {

const std::wstring kReducedCaption = kMainTitle + L" (left click here to restore window)";
const std::wstring kRestoreCaption = kMainTitle + L" (right click here to move, left click to reduce)";

constexpr int HTCAPTION_ = 2;
constexpr int kMaxWidth = 700;
constexpr int kMaxHeight = 840;

// Checks the item, or unchecks it when it was checked; at most one position item stays checked.
void TogglePositionItem(TformMain& f, tk::MenuItem& item) {
    item.SetChecked(!item.Checked());
    if (!item.Checked()) return;
    for (tk::MenuItem* other : {&f.mnuUpperLeft, &f.mnuLowerLeft, &f.mnuUpperRight, &f.mnuLowerRight, &f.mnuAsSetByUser})
        if (other != &item) other->SetChecked(false);
}

TReducedPlace CheckedReducedPlace(TformMain& f) {
    if (f.mnuUpperLeft.Checked()) return TReducedPlace::UpperLeft;
    if (f.mnuLowerLeft.Checked()) return TReducedPlace::LowerLeft;
    if (f.mnuUpperRight.Checked()) return TReducedPlace::UpperRight;
    if (f.mnuLowerRight.Checked()) return TReducedPlace::LowerRight;
    if (f.mnuAsSetByUser.Checked()) return TReducedPlace::AsSetByUser;
    return TReducedPlace::None;
}

}  // namespace

TPoint ReducedWindowPlace(TReducedPlace place, int screenWidth, int screenHeight, int formLeft, int formTop) {
    // The strip keeps 10 pixels from the right edge and its own height plus 40 from the bottom.
    const int right = screenWidth - (MIN_WIDTH + 10);
    const int lower = screenHeight - (MINIMIZED_HEIGHT + 40);
    switch (place) {
        case TReducedPlace::UpperLeft: return {0, 0};
        case TReducedPlace::LowerLeft: return {0, lower};
        case TReducedPlace::UpperRight: return {right, 0};
        case TReducedPlace::LowerRight: return {right, lower};
        case TReducedPlace::AsSetByUser: return {formLeft, formTop};
        case TReducedPlace::None: break;
    }
    return {0, 0};
}

// ---- reduced window ----------------------------------------------------------------------------

void TformMain::PositionMinimizedForm() {
    Globals.uFormIsMinimized = true;
    SetHeight(MINIMIZED_HEIGHT);
    SetWidth(MIN_WIDTH);
    SetCaption(kReducedCaption);
    tk::Platform& platform = tk::GetPlatform();
    const TPoint p = ReducedWindowPlace(CheckedReducedPlace(*this), platform.ScreenWidth(), platform.ScreenHeight(),
                                        Globals.uFormLeft, Globals.uFormTop);
    SetLeft(p.x);
    SetTop(p.y);
}

void TformMain::WMNCLBUTTONDOWN(int hitTest) {
    if (!mnuEnableMinimizeCvaneWindowOptions.Checked()) {
        SetLeft(Globals.uFormLeft);
        SetTop(Globals.uFormTop);
        return;
    }
    if (hitTest != HTCAPTION_) return;
    // The height alone tells the full window from the strip.
    if (Height() > 50) {
        Globals.uFormHeight = Height();
        Globals.uFormWidth = Width();
        Globals.uFormTop = Top();
        Globals.uFormLeft = Left();
        PositionMinimizedForm();
    } else {
        // The flag goes down before the full size is applied, so the size limits allow it.
        Globals.uFormIsMinimized = false;
        SetCaption(kRestoreCaption);
        SetHeight(Globals.uFormHeight);
        SetWidth(Globals.uFormWidth);
        SetTop(Globals.uFormTop);
        SetLeft(Globals.uFormLeft);
        // The strip's place may be remembered as the window's (a click can count as a move): at
        // a right or lower corner the full window would reach beyond the screen. It stays on the
        // monitor that holds most of it.
        const TRect restored{Left(), Top(), Left() + Width(), Top() + Height()};
        const TPoint p = dialogs::KeepInside(restored, tk::GetPlatform().WorkAreaOf(restored));
        SetBounds(p.x, p.y, Width(), Height());
        Globals.uFormLeft = p.x;
        Globals.uFormTop = p.y;
    }
}

void TformMain::WMGetMinMaxInfo(int& minW, int& minH, int& maxW, int& maxH) {
    if (Globals.uFormIsMinimized) return;
    minW = MIN_WIDTH;
    minH = MIN_HEIGHT;
    maxW = kMaxWidth;
    maxH = kMaxHeight;
}

void TformMain::WMExitSizeMove() {
    Globals.uFormLeft = Left();
    Globals.uFormTop = Top();
}

void TformMain::mnuEnableMinimizeCvaneWindowOptionsClick() {
    mnuEnableMinimizeCvaneWindowOptions.SetChecked(!mnuEnableMinimizeCvaneWindowOptions.Checked());
    if (mnuEnableMinimizeCvaneWindowOptions.Checked()) {
        SetBorderIcons(kSystemMenuOnly);
        return;
    }
    mnuAutoMinimizeCvaneWindowOnConnect.SetChecked(false);
    SetCaption(kMainTitle);
    SetBorderIcons(kSystemMenuAndMinimize);
    for (tk::MenuItem* m : {&mnuUpperLeft, &mnuLowerLeft, &mnuUpperRight, &mnuLowerRight}) m->SetChecked(false);
    mnuAsSetByUser.SetChecked(true);
}

void TformMain::mnuAutoMinimizeCvaneWindowOnConnectClick() {
    mnuAutoMinimizeCvaneWindowOnConnect.SetChecked(!mnuAutoMinimizeCvaneWindowOnConnect.Checked());
    if (!mnuAutoMinimizeCvaneWindowOnConnect.Checked()) return;
    SetBorderIcons(kSystemMenuOnly);
    mnuEnableMinimizeCvaneWindowOptions.SetChecked(true);
}

void TformMain::mnuUpperLeftClick() {
    TogglePositionItem(*this, mnuUpperLeft);
}

void TformMain::mnuLowerLeftClick() {
    TogglePositionItem(*this, mnuLowerLeft);
}

void TformMain::mnuUpperRightClick() {
    TogglePositionItem(*this, mnuUpperRight);
}

void TformMain::mnuLowerRightClick() {
    TogglePositionItem(*this, mnuLowerRight);
}

void TformMain::mnuAsSetByUserClick() {
    TogglePositionItem(*this, mnuAsSetByUser);
}

