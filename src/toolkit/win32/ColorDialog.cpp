#include "toolkit/win32/ColorDialog.h"

#include <commdlg.h>

#include <algorithm>
#include <vector>

#include "toolkit/FaultCleanup.h"
#include "toolkit/win32/WinBinding.h"

namespace tk::win {
namespace {

constexpr wchar_t kDialogProp[] = L"CorvaneCommonDialog";

}  // namespace

bool TCommonDialog::Execute() {
    HWND owner = ApplicationHandle();
    HWND previous = GetActiveWindow();
    const bool ownerEnabled = IsWindowEnabled(owner) != FALSE;
    const std::vector<HWND> disabled = DisableThreadWindows(nullptr);
    // Also when a fault inside the system's loop is recovered from: that loop is then gone, so
    // its dialog window is closed here, and the owner it disabled comes back with the others.
    FaultCleanup restore([&] {
        if (handle_ && IsWindow(handle_)) DestroyWindow(GetAncestor(handle_, GA_ROOT));
        handle_ = nullptr;
        if (ownerEnabled && IsWindow(owner)) EnableWindow(owner, TRUE);
        EnableWindows(disabled);
        if (previous && IsWindow(previous) && IsWindowVisible(previous)) SetActiveWindow(previous);
    });
    return RunDialog(owner);
}

template <class TStruct>
UINT_PTR CALLBACK TCommonDialog::Hook(HWND dialog, UINT msg, WPARAM wp, LPARAM lp) {
    return GuardedWindowProc(
        [](HWND d, UINT m, WPARAM, LPARAM l) -> LRESULT {
            if (m == WM_INITDIALOG) {
                auto* self = reinterpret_cast<TCommonDialog*>(reinterpret_cast<const TStruct*>(l)->lCustData);
                SetPropW(d, kDialogProp, self);
                self->handle_ = d;
            } else if (m == WM_DESTROY) {
                if (auto* self = static_cast<TCommonDialog*>(GetPropW(d, kDialogProp))) self->handle_ = nullptr;
                RemovePropW(d, kDialogProp);
            }
            return 0;
        },
        dialog, msg, wp, lp);
}

TColorDialog::TColorDialog() {
    for (COLORREF& c : CustomColors) c = RGB(255, 255, 255);
}

bool TColorDialog::RunDialog(HWND owner) {
    CHOOSECOLORW cc{};
    cc.lStructSize = sizeof(cc);
    cc.hwndOwner = owner;
    cc.rgbResult = ColorToRGB(Color);
    cc.lpCustColors = CustomColors;
    cc.Flags = CC_FULLOPEN | CC_RGBINIT | CC_ENABLEHOOK;
    cc.lCustData = reinterpret_cast<LPARAM>(static_cast<TCommonDialog*>(this));
    cc.lpfnHook = &Hook<CHOOSECOLORW>;
    if (!ChooseColorW(&cc)) return false;
    Color = static_cast<TColor>(cc.rgbResult & 0xFFFFFF);
    return true;
}

}  // namespace tk::win

namespace tk::win {

bool TOpenDialog::RunDialog(HWND owner) {
    // The system wants the filter's pieces separated by NULs and ended by two.
    std::wstring filter = Filter;
    for (wchar_t& c : filter)
        if (c == L'|') c = L'\0';
    filter.append(2, L'\0');
    std::vector<wchar_t> file(32768, L'\0');
    FileName.copy(file.data(), std::min(FileName.size(), file.size() - 1));

    OPENFILENAMEW ofn{};
    ofn.lStructSize = sizeof(ofn);
    ofn.hwndOwner = owner;
    ofn.lpstrFilter = Filter.empty() ? nullptr : filter.c_str();
    ofn.lpstrFile = file.data();
    ofn.nMaxFile = static_cast<DWORD>(file.size());
    ofn.lpstrInitialDir = InitialDir.empty() ? nullptr : InitialDir.c_str();
    ofn.lpstrDefExt = DefaultExt.empty() ? nullptr : DefaultExt.c_str();
    ofn.Flags = OFN_EXPLORER | OFN_ENABLESIZING | OFN_NOCHANGEDIR | OFN_ENABLEHOOK;
    ofn.lCustData = reinterpret_cast<LPARAM>(static_cast<TCommonDialog*>(this));
    ofn.lpfnHook = &Hook<OPENFILENAMEW>;
    if (HideReadOnly) ofn.Flags |= OFN_HIDEREADONLY;
    if (PathMustExist) ofn.Flags |= OFN_PATHMUSTEXIST;
    if (FileMustExist) ofn.Flags |= OFN_FILEMUSTEXIST;
    if (!GetOpenFileNameW(&ofn)) return false;
    FileName = file.data();
    return true;
}

}  // namespace tk::win
