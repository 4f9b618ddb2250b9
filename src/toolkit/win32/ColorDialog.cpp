#include "toolkit/win32/ColorDialog.h"

#include <cderr.h>
#include <commdlg.h>
#include <winspool.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "toolkit/FaultCleanup.h"
#include "toolkit/win32/WinBinding.h"

namespace tk::win {
namespace {

constexpr wchar_t kDialogProp[] = L"CorvaneCommonDialog";

}  // namespace

HWND TCommonDialog::OwnerWindow() const {
    return Owner ? Owner : ApplicationHandle();
}

bool TCommonDialog::Execute() {
    HWND owner = OwnerWindow();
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

namespace tk::win {

TPrinterSetupDialog::~TPrinterSetupDialog() {
    Forget();
}

void TPrinterSetupDialog::Forget() {
    if (devMode_) GlobalFree(std::exchange(devMode_, nullptr));
    if (devNames_) GlobalFree(std::exchange(devNames_, nullptr));
}

namespace {

bool PrinterOpens(const std::wstring& name) {
    HANDLE printer = nullptr;
    if (!OpenPrinterW(const_cast<wchar_t*>(name.c_str()), &printer, nullptr)) return false;
    ClosePrinter(printer);
    return true;
}

bool AnyPrinterInstalled() {
    DWORD needed = 0, count = 0;
    EnumPrintersW(PRINTER_ENUM_LOCAL | PRINTER_ENUM_CONNECTIONS, nullptr, 4, nullptr, 0, &needed, &count);
    if (needed == 0) return false;
    std::vector<BYTE> printers(needed);
    return EnumPrintersW(PRINTER_ENUM_LOCAL | PRINTER_ENUM_CONNECTIONS, nullptr, 4, printers.data(), needed, &needed,
                         &count) &&
           count > 0;
}

}  // namespace

bool TPrinterSetupDialog::RunDialog(HWND owner) {
    // Without a printer the system would open an empty dialog behind a box of its own (Wine does,
    // whatever the flags say): the caller tells the user instead.
    if (!AnyPrinterInstalled()) {
        Error = PDERR_NODEFAULTPRN;
        return false;
    }
    // A printer removed since it was chosen: the dialog opens on the system's default instead.
    const std::wstring kept = Device();
    if (!kept.empty() && !PrinterOpens(kept)) Forget();
    PRINTDLGW pd{};
    pd.lStructSize = sizeof(pd);
    pd.hwndOwner = owner;
    // The blocks are the dialog's while it runs: after a fault inside it the system may have
    // replaced them, and they are left to it rather than handed back.
    pd.hDevMode = std::exchange(devMode_, nullptr);
    pd.hDevNames = std::exchange(devNames_, nullptr);
    // Wine calls the print dialog's hook also for the set-up dialog: both are given.
    pd.Flags = PD_PRINTSETUP | PD_ENABLESETUPHOOK | PD_ENABLEPRINTHOOK | PD_NOWARNING;
    pd.lCustData = reinterpret_cast<LPARAM>(static_cast<TCommonDialog*>(this));
    pd.lpfnSetupHook = &Hook<PRINTDLGW>;
    pd.lpfnPrintHook = &Hook<PRINTDLGW>;
    const BOOL confirmed = PrintDlgW(&pd);
    // The system may replace both blocks, confirmed or not.
    devMode_ = pd.hDevMode;
    devNames_ = pd.hDevNames;
    Error = confirmed ? 0 : CommDlgExtendedError();
    return confirmed != FALSE;
}

std::wstring TPrinterSetupDialog::Device() const {
    if (!devNames_) return L"";
    const auto* names = static_cast<const DEVNAMES*>(GlobalLock(devNames_));
    if (!names) return L"";
    std::wstring device = reinterpret_cast<const wchar_t*>(names) + names->wDeviceOffset;
    GlobalUnlock(devNames_);
    return device;
}

HDC TPrinterSetupDialog::CreatePrinterDC() const {
    const std::wstring device = Device();
    if (device.empty()) return nullptr;
    const auto* mode = devMode_ ? static_cast<const DEVMODEW*>(GlobalLock(devMode_)) : nullptr;
    HDC dc = CreateDCW(nullptr, device.c_str(), nullptr, mode);
    if (mode) GlobalUnlock(devMode_);
    return dc;
}

}  // namespace tk::win
