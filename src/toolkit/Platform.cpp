/*
 * A do-nothing platform stays installed until SetPlatform gives another; its dialogs answer
 * without waiting and its queries return fixed values.
 */
#include "toolkit/Platform.h"

namespace tk {
namespace {

class SilentPlatform : public Platform {
public:
    void MessageBeep(unsigned) override {}
    void DebugOutput(const std::wstring&) override {}
    int SysMessageBox(const std::wstring&, const std::wstring&, unsigned) override { return 1; }
    void ShowMessage(const std::wstring&) override {}
    int MessageDlg(const std::wstring&, MsgDlgType, unsigned, unsigned defaultButton) override {
        // Answers as if the default button were pressed: mbNo gives mrNo, mbOK gives mrOk, and any
        // other value, such as mbYes (1), gives mrYes.
        return defaultButton == mbNo ? mrNo : defaultButton == mbOK ? mrOk : mrYes;
    }
    LocalTime Now() override { return {}; }
    std::wstring LocalHostName() override { return L"localhost"; }
    int ScreenWidth() override { return 1920; }
    int ScreenHeight() override { return 1080; }
    bool GetSpecialFolder(int, std::wstring&) override { return false; }
    void BringApplicationToFront() override {}
    std::wstring ProductVersion() override { return L"2016.12.26.351"; }
    std::wstring ProgramFolder() override { return L""; }
};

SilentPlatform gSilent;
Platform* gPlatform = &gSilent;

}  // namespace

Platform& GetPlatform() {
    return *gPlatform;
}

Platform* SetPlatform(Platform* p) {
    Platform* old = gPlatform;
    gPlatform = p ? p : &gSilent;
    // The default comes back as nullptr, so passing the result to SetPlatform again restores
    // whatever was installed before.
    return old == &gSilent ? nullptr : old;
}

}  // namespace tk
