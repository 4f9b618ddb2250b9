// The application-wide handler of exceptions that leave an event handler.
#include "app/ExceptionLog.h"
#include "app/Main.h"
#include "toolkit/FaultCleanup.h"
#include "toolkit/Text.h"

namespace {

// Raised while the question or the closing note is open.
bool gAsking = false;

bool ContainsModal(const std::wstring& text) {
    return AsciiUpperCase(text).find(L"MODAL") != std::wstring::npos;
}

}  // namespace

void TformMain::JclExceptionHandler(tk::Control*, const std::exception& E) {
    const std::wstring message = ExceptionMessage(E);
    const std::wstring closingNote = message + L"\n\n Corvane will now shutdown.\n" +
                                     L" It is essential that you make sure that your mount is not tracking or slewing.";
    std::wstring logFileName;
    LogException(E, logFileName, true);
    // Modal-state failures come from a dialog that stays open; asking on top of it helps nobody.
    if (ContainsModal(message)) return;
    // A fault that repeats (a driver that fails every poll tick while the question waits) would
    // otherwise open a question inside the question on every tick until the stack runs out. The
    // open question's answer decides for all of them; each is still logged.
    if (gAsking) return;
    gAsking = true;
    tk::FaultCleanup lower([] { gAsking = false; });

    const std::wstring question =
        L"Error message: " + message + L"\n\n" + L"It is recommended that you continue with a shutdown of Corvane " +
        L"but you may want to chance ignoring this error for test purposes. " + L"\n" + L"Use caution in that case." +
        L"\n" + L"Note: The error log file can be found at " + logFileName + L"\n" +
        L"Please send this file to the Corvane maintainer to help in debugging the issue." + L"\n\n" +
        L"Continue with shutdown of Corvane?";
    if (tk::GetPlatform().MessageDlg(question, tk::MsgDlgType::Error, tk::mbYes | tk::mbNo, tk::mbYes) == tk::mrNo)
        return;
    Timer1.SetEnabled(false);
    Timer2.SetEnabled(false);
    tk::GetPlatform().ShowMessage(closingNote);
    tk::Application::Instance().Terminate();
}
