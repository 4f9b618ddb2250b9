/*
 * Sizes and places dialogs. A corner is first centred over the main window or the screen, using
 * sums checked for overflow. KeepInside then shifts that corner into the work area of the monitor
 * that holds the main window. Frame size and text width come from measures the window layer may
 * install; without them, fixed estimates are used.
 */
#include "dialogs/DialogPlacement.h"

#include <algorithm>

#include "toolkit/Exceptions.h"
#include "toolkit/Platform.h"

namespace dialogs {
namespace {

constexpr int kEstimatedFrame = 3;
constexpr int kEstimatedCaption = 18;

// Null until their Set functions are called; each setter returns the old pointer so that a caller
// can put it back.
TFrameMeasure gFrameMeasure = nullptr;
TTextWidthMeasure gTextWidthMeasure = nullptr;

}  // namespace

// The builtin reports overflow instead of wrapping, so a wrapped coordinate never reaches
// SetBounds.
int CheckedAdd(int a, int b) {
    int r;
    if (__builtin_add_overflow(a, b, &r)) throw EIntOverflow(L"Integer overflow");
    return r;
}

int CheckedSub(int a, int b) {
    int r;
    if (__builtin_sub_overflow(a, b, &r)) throw EIntOverflow(L"Integer overflow");
    return r;
}

namespace {

// The work area of the monitor that holds most of the main window, or of the primary screen when
// the form has no main window to open over.
TRect OwnerWorkArea(const tk::Form& form) {
    tk::Platform& platform = tk::GetPlatform();
    const tk::Form* main = tk::Application::Instance().MainForm();
    // A form that is itself the main window has no owner to follow, so the primary screen's
    // rectangle selects the monitor.
    if (!main || main == &form)
        return platform.WorkAreaOf(TRect{0, 0, platform.ScreenWidth(), platform.ScreenHeight()});
    return platform.WorkAreaOf(TRect{main->Left(), main->Top(), CheckedAdd(main->Left(), main->Width()),
                                     CheckedAdd(main->Top(), main->Height())});
}

void PlaceInsideOwnerWorkArea(tk::Form& form, int left, int top, int width, int height) {
    const TPoint p =
        KeepInside(TRect{left, top, CheckedAdd(left, width), CheckedAdd(top, height)}, OwnerWorkArea(form));
    form.SetBounds(p.x, p.y, width, height);
}

}  // namespace

TPoint KeepInside(const TRect& window, const TRect& area) {
    // Clamps to low..high-size, with the lower bound applied last so that it wins for oversized
    // windows; 64-bit arithmetic keeps high-size from wrapping. Example: at 900, size 300, area
    // 0..1024 gives 724.
    const auto fit = [](int at, int size, int low, int high) {
        return static_cast<int>(std::max<long long>(low, std::min<long long>(at, 1LL * high - size)));
    };
    return {fit(window.left, window.width(), area.left, area.right),
            fit(window.top, window.height(), area.top, area.bottom)};
}

void PlaceCentred(tk::Form& form, int width, int height) {
    int left, top;
    tk::Form* main = tk::Application::Instance().MainForm();
    if (main && main != &form) {
        // Example: main window at left 100 with width 800, dialog width 400, gives (800-400)/2+100
        // = 300. A dialog wider than the main window gets a negative offset here.
        left = CheckedAdd(CheckedSub(main->Width(), width) / 2, main->Left());
        top = CheckedAdd(CheckedSub(main->Height(), height) / 2, main->Top());
    } else {
        left = CheckedSub(tk::GetPlatform().ScreenWidth(), width) / 2;
        top = CheckedSub(tk::GetPlatform().ScreenHeight(), height) / 2;
    }
    PlaceInsideOwnerWorkArea(form, left, top, width, height);
}

void PlaceCentredOnScreen(tk::Form& form, int width, int height) {
    tk::Platform& platform = tk::GetPlatform();
    const tk::Form* main = tk::Application::Instance().MainForm();
    int left, top;
    if (main && main != &form) {
        // Each size is halved before subtracting, so odd sizes round differently from
        // PlaceCentred. Example: main width 800 at 0 and dialog 401 give 400-200 = 200 here, but
        // 199 there.
        left = CheckedSub(CheckedAdd(main->Left(), main->Width() / 2), width / 2);
        top = CheckedSub(CheckedAdd(main->Top(), main->Height() / 2), height / 2);
    } else {
        left = CheckedSub(platform.ScreenWidth() / 2, width / 2);
        top = CheckedSub(platform.ScreenHeight() / 2, height / 2);
    }
    PlaceInsideOwnerWorkArea(form, left, top, width, height);
}

TFrameMeasure SetFrameMeasure(TFrameMeasure measure) {
    TFrameMeasure old = gFrameMeasure;
    gFrameMeasure = measure;
    return old;
}

OuterSize OuterSizeForClient(const tk::Form& form, int clientWidth, int clientHeight) {
    if (gFrameMeasure) return gFrameMeasure(form, clientWidth, clientHeight);
    // Example: a client area of 339 x 218 gives 345 x 242.
    return OuterSize{CheckedAdd(clientWidth, 2 * kEstimatedFrame),
                     CheckedAdd(clientHeight, 2 * kEstimatedFrame + kEstimatedCaption)};
}

TTextWidthMeasure SetTextWidthMeasure(TTextWidthMeasure measure) {
    TTextWidthMeasure old = gTextWidthMeasure;
    gTextWidthMeasure = measure;
    return old;
}

int TextWidth(const std::wstring& text, const tk::TFont& font) {
    if (gTextWidthMeasure) return gTextWidthMeasure(text, font);
    // Example: ten characters at height 11 give 10*5 = 50. Heights below 2 count one pixel per
    // character.
    return static_cast<int>(text.size()) * std::max(1, font.height / 2);
}

void SizeForClient(tk::Form& form, int clientWidth, int clientHeight) {
    form.SetClientSize(clientWidth, clientHeight);
    const OuterSize outer = OuterSizeForClient(form, clientWidth, clientHeight);
    form.SetBounds(form.Left(), form.Top(), outer.width, outer.height);
}

}  // namespace dialogs
