#pragma once
// Small platform services that the program's logic calls: sounds, debugger output, the plain
// system message boxes, the local time and the host name. The Windows layer installs the real
// ones at start-up; tests install fakes that record the calls.
#include <memory>
#include <string>

#include "toolkit/Types.h"

namespace tk {

struct LocalTime {
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
};

// How the user writes numbers: the decimal separator and the thousands separator (0: none).
struct NumberFormat {
    wchar_t decimalSeparator = L'.';
    wchar_t thousandSeparator = L',';
};

// Button sets and answers of MessageDlg (the standard message dialog).
enum class MsgDlgType { Warning, Error, Information, Confirmation };
constexpr unsigned mbYes = 1, mbNo = 2, mbOK = 4;
constexpr int mrOk = 1, mrCancel = 2, mrYes = 6, mrNo = 7;

class Platform {
public:
    virtual ~Platform() = default;
    // MessageBeep with the given type (0 default sound, 16 error sound).
    virtual void MessageBeep(unsigned type) = 0;
    // OutputDebugStringW.
    virtual void DebugOutput(const std::wstring& text) = 0;
    // MessageBoxW owned by the main window; returns the system's answer (IDOK ...).
    virtual int SysMessageBox(const std::wstring& text, const std::wstring& caption, unsigned flags) = 0;
    // Plain message box with the application's title and an OK button; waits for the user.
    virtual void ShowMessage(const std::wstring& text) = 0;
    // Standard message dialog; returns mrYes, mrNo, mrOk ...
    virtual int MessageDlg(const std::wstring& text, MsgDlgType type, unsigned buttons, unsigned defaultButton) = 0;
    virtual LocalTime Now() = 0;
    virtual std::wstring LocalHostName() = 0;
    // The separators of the user's locale; without a window system, "." and ",".
    virtual NumberFormat UserNumberFormat() { return NumberFormat{}; }
    // Primary screen size in pixels.
    virtual int ScreenWidth() = 0;
    virtual int ScreenHeight() = 0;
    // The work area (the screen less the task bar and docked tool bars) of the monitor that holds
    // the largest part of the rectangle, or of the nearest monitor when none holds any of it;
    // without a window system, the whole primary screen.
    virtual TRect WorkAreaOf(const TRect&) { return TRect{0, 0, ScreenWidth(), ScreenHeight()}; }
    // SHGetFolderPathW for a CSIDL number (current path, folder not created); false on failure.
    virtual bool GetSpecialFolder(int csidl, std::wstring& path) = 0;
    // Restores the application if it is minimised, brings it to the front and focuses the main
    // window (when one exists); while a modal window runs, the window that has the keyboard keeps it.
    virtual void BringApplicationToFront() = 0;
    // The product version of the program's own version resource as "%u.%u.%u.%u"; raises when the
    // program file has no version resource.
    virtual std::wstring ProductVersion() = 0;
    // The folder of the program file, with its trailing backslash.
    virtual std::wstring ProgramFolder() = 0;
};

// The platform in use. Never null: a silent default is installed until something else is.
Platform& GetPlatform();
// Installs p (nullptr restores the default); returns the previous one.
Platform* SetPlatform(Platform* p);

}  // namespace tk
