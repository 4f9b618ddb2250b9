#include "toolkit/win32/ColorDialog.h"

#include <commdlg.h>

#include <algorithm>
#include <vector>

#include "toolkit/win32/WinBinding.h"

namespace tk::win {
namespace {

constexpr wchar_t kDialogProp[] = L"CorvaneCommonDialog";

BOOL CALLBACK DisableVisible(HWND h, LPARAM lp) {
    auto* list = reinterpret_cast<std::vector<HWND>*>(lp);
    if (IsWindowVisible(h) && IsWindowEnabled(h)) {
        list->push_back(h);
        EnableWindow(h, FALSE);
    }
    return TRUE;
}

}  // namespace

bool TCommonDialog::Execute() {
    HWND owner = ApplicationHandle();
    HWND previous = GetActiveWindow();
    std::vector<HWND> disabled;
    EnumThreadWindows(GetCurrentThreadId(), &DisableVisible, reinterpret_cast<LPARAM>(&disabled));
    struct Restore {
        std::vector<HWND>& list;
        HWND previous;
        ~Restore() {
            for (HWND h : list)
                if (IsWindow(h)) EnableWindow(h, TRUE);
            if (previous && IsWindow(previous) && IsWindowVisible(previous)) SetActiveWindow(previous);
        }
    } restore{disabled, previous};
    bool ok = RunDialog(owner);
    handle_ = nullptr;
    return ok;
}

TColorDialog::TColorDialog() {
    for (COLORREF& c : CustomColors) c = RGB(255, 255, 255);
}

UINT_PTR CALLBACK TColorDialog::Hook(HWND dialog, UINT msg, WPARAM wp, LPARAM lp) {
    return GuardedWindowProc(&HookMessage, dialog, msg, wp, lp);
}

LRESULT TColorDialog::HookMessage(HWND dialog, UINT msg, WPARAM, LPARAM lp) {
    if (msg == WM_INITDIALOG) {
        auto* self = reinterpret_cast<TColorDialog*>(reinterpret_cast<CHOOSECOLORW*>(lp)->lCustData);
        SetPropW(dialog, kDialogProp, self);
        self->SetHandle(dialog);
    } else if (msg == WM_DESTROY) {
        if (auto* self = static_cast<TColorDialog*>(GetPropW(dialog, kDialogProp))) self->SetHandle(nullptr);
        RemovePropW(dialog, kDialogProp);
    }
    return 0;
}

bool TColorDialog::RunDialog(HWND owner) {
    CHOOSECOLORW cc{};
    cc.lStructSize = sizeof(cc);
    cc.hwndOwner = owner;
    cc.rgbResult = ColorToRGB(Color);
    cc.lpCustColors = CustomColors;
    cc.Flags = CC_FULLOPEN | CC_RGBINIT | CC_ENABLEHOOK;
    cc.lCustData = reinterpret_cast<LPARAM>(this);
    cc.lpfnHook = &TColorDialog::Hook;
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
    ofn.Flags = OFN_EXPLORER | OFN_ENABLESIZING | OFN_NOCHANGEDIR;
    if (HideReadOnly) ofn.Flags |= OFN_HIDEREADONLY;
    if (PathMustExist) ofn.Flags |= OFN_PATHMUSTEXIST;
    if (FileMustExist) ofn.Flags |= OFN_FILEMUSTEXIST;
    if (!GetOpenFileNameW(&ofn)) return false;
    FileName = file.data();
    return true;
}

}  // namespace tk::win
