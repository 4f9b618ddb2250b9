#pragma once
// System common dialogs run modally on the GUI thread: the base that the centring of
// src/dialogs/win32/AwDialogs.h works with, and the colour dialog.
#include <windows.h>

#include <string>

#include "toolkit/Types.h"

namespace tk::win {

class TCommonDialog {
public:
    virtual ~TCommonDialog() = default;
    // Runs the dialog owned by the application window, the program's other windows disabled
    // meanwhile (timers and sockets keep being served); true when the user confirmed it.
    bool Execute();
    // The dialog's window while it runs, nullptr otherwise.
    HWND Handle() const { return handle_; }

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
