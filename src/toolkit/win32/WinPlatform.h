/*
 * Implements the Platform interface for a Windows process. Message boxes are owned by the active
 * or main window, and the host name, locale, monitor, shell-folder and version-resource queries go
 * straight to the system.
 */
#pragma once
#include "toolkit/Platform.h"

namespace tk {

// The platform services of a Windows process.
class WinPlatform : public Platform {
public:
    void MessageBeep(unsigned type) override;
    void DebugOutput(const std::wstring& text) override;
    int SysMessageBox(const std::wstring& text, const std::wstring& caption, unsigned flags) override;
    void ShowMessage(const std::wstring& text) override;
    // Shows Yes/No only when both bits are requested, and OK otherwise, then maps the pressed
    // button back to a modal result.
    int MessageDlg(const std::wstring& text, MsgDlgType type, unsigned buttons, unsigned defaultButton) override;
    LocalTime Now() override;
    std::wstring LocalHostName() override;
    NumberFormat UserNumberFormat() override;
    int ScreenWidth() override;
    int ScreenHeight() override;
    TRect WorkAreaOf(const TRect& window) override;
    bool GetSpecialFolder(int csidl, std::wstring& path) override;
    void BringApplicationToFront() override;
    std::wstring ProductVersion() override;
    std::wstring ProgramFolder() override;
};

}  // namespace tk
