#pragma once
// System common dialogs run modally on the GUI thread: the base that the centring of
// src/dialogs/win32/AwDialogs.h works with, the colour, file-open and printer set-up dialogs.
#include <windows.h>

#include <string>

#include "toolkit/Types.h"

namespace tk::win {

class TCommonDialog {
public:
    virtual ~TCommonDialog() = default;
    // Runs the dialog owned by Owner (the application window when none), the program's other
    // windows disabled meanwhile (timers and sockets keep being served); true when the user
    // confirmed it.
    bool Execute();
    // The dialog's window while it runs, nullptr otherwise.
    HWND Handle() const { return handle_; }
    // The window the dialog is run with as its owner.
    HWND OwnerWindow() const;
    HWND Owner = nullptr;

protected:
    // Calls the system's dialog function with Hook.
    virtual bool RunDialog(HWND owner) = 0;
    // The hook procedure of a dialog whose structure TStruct carries the dialog object in its
    // lCustData: the dialog's window is Handle() from WM_INITDIALOG until WM_DESTROY.
    template <class TStruct>
    static UINT_PTR CALLBACK Hook(HWND dialog, UINT msg, WPARAM wp, LPARAM lp);

private:
    HWND handle_ = nullptr;
};

// The colour dialog, opened with the custom-colour part expanded. Color is the colour it opens
// with and, after a confirmed run, the colour chosen; the 16 custom colours are kept between runs.
class TColorDialog : public TCommonDialog {
public:
    TColorDialog();
    TColor Color = clBlack;
    COLORREF CustomColors[16];

protected:
    bool RunDialog(HWND owner) override;
};

}  // namespace tk::win

namespace tk::win {

// The file-open dialog (explorer style, resizable). Filter is "Description|Pattern" pairs joined
// by "|"; FileName is the file chosen after a confirmed run. Handle() is the hook's child dialog
// inside the system's dialog window (its parent).
class TOpenDialog : public TCommonDialog {
public:
    std::wstring Filter;
    std::wstring DefaultExt;  // without the dot
    std::wstring InitialDir;  // empty: the system's choice
    bool HideReadOnly = true;
    bool PathMustExist = true;
    bool FileMustExist = true;
    std::wstring FileName;

protected:
    bool RunDialog(HWND owner) override;
};

}  // namespace tk::win

namespace tk::win {

// The printer set-up dialog: the printer, its paper and its other settings. What a confirmed run
// chose is kept, and the next run opens with it, unless that printer can no longer be opened: then
// it opens on the system's default printer. Without any printer the dialog does not show: it
// answers false with Error PDERR_NODEFAULTPRN.
class TPrinterSetupDialog : public TCommonDialog {
public:
    TPrinterSetupDialog() = default;
    ~TPrinterSetupDialog() override;
    TPrinterSetupDialog(const TPrinterSetupDialog&) = delete;
    TPrinterSetupDialog& operator=(const TPrinterSetupDialog&) = delete;

    // The common-dialog error of the last run (CommDlgExtendedError); 0 when the user confirmed or
    // cancelled it.
    DWORD Error = 0;
    // The name of the printer the last run ended on ("" before the first run).
    std::wstring Device() const;
    // A device context of the chosen printer with the chosen settings (nullptr when the printer
    // cannot give one); the caller deletes it.
    HDC CreatePrinterDC() const;
    // Drops the kept printer and settings: the next run opens on the system's default printer.
    void Forget();

protected:
    bool RunDialog(HWND owner) override;

private:
    HGLOBAL devMode_ = nullptr;
    HGLOBAL devNames_ = nullptr;
};

}  // namespace tk::win
