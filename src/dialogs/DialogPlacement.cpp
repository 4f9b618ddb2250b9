#include "dialogs/DialogPlacement.h"

#include <algorithm>

#include "toolkit/Exceptions.h"
#include "toolkit/Platform.h"

namespace dialogs {
namespace {

constexpr int kEstimatedFrame = 3;
constexpr int kEstimatedCaption = 18;

TFrameMeasure gFrameMeasure = nullptr;
TDesktopOrigin gDesktopOrigin = nullptr;
TTextWidthMeasure gTextWidthMeasure = nullptr;

}  // namespace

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

void PlaceCentred(tk::Form& form, int width, int height) {
    int left, top;
    tk::Form* main = tk::Application::Instance().MainForm();
    if (main && main != &form) {
        left = CheckedAdd(CheckedSub(main->Width(), width) / 2, main->Left());
        top = CheckedAdd(CheckedSub(main->Height(), height) / 2, main->Top());
    } else {
        left = CheckedSub(tk::GetPlatform().ScreenWidth(), width) / 2;
        top = CheckedSub(tk::GetPlatform().ScreenHeight(), height) / 2;
    }
    const TPoint desktop = gDesktopOrigin ? gDesktopOrigin() : TPoint{};
    form.SetBounds(std::max(left, desktop.x), std::max(top, desktop.y), width, height);
}

void PlaceCentredOnScreen(tk::Form& form, int width, int height) {
    tk::Platform& platform = tk::GetPlatform();
    const tk::Form* main = tk::Application::Instance().MainForm();
    int left, top;
    if (main && main != &form) {
        left = CheckedSub(CheckedAdd(main->Left(), main->Width() / 2), width / 2);
        top = CheckedSub(CheckedAdd(main->Top(), main->Height() / 2), height / 2);
    } else {
        left = CheckedSub(platform.ScreenWidth() / 2, width / 2);
        top = CheckedSub(platform.ScreenHeight() / 2, height / 2);
    }
    if (top < 0) top = 0;
    if (top >= platform.ScreenHeight() - height) top = platform.ScreenHeight() - height;
    if (left < 0) left = 0;
    if (left >= platform.ScreenWidth() - width) left = platform.ScreenWidth() - width;
    form.SetBounds(left, top, width, height);
}

TDesktopOrigin SetDesktopOrigin(TDesktopOrigin origin) {
    TDesktopOrigin old = gDesktopOrigin;
    gDesktopOrigin = origin;
    return old;
}

TFrameMeasure SetFrameMeasure(TFrameMeasure measure) {
    TFrameMeasure old = gFrameMeasure;
    gFrameMeasure = measure;
    return old;
}

OuterSize OuterSizeForClient(const tk::Form& form, int clientWidth, int clientHeight) {
    if (gFrameMeasure) return gFrameMeasure(form, clientWidth, clientHeight);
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
    return static_cast<int>(text.size()) * std::max(1, font.height / 2);
}

void SizeForClient(tk::Form& form, int clientWidth, int clientHeight) {
    form.SetClientSize(clientWidth, clientHeight);
    const OuterSize outer = OuterSizeForClient(form, clientWidth, clientHeight);
    form.SetBounds(form.Left(), form.Top(), outer.width, outer.height);
}

}  // namespace dialogs
