// The Options menu's two number commands, the settings files' names, and the on/off switches.
// None of them writes a file: the values reach "Corvane.INI" when the whole file is written.
#include <cmath>

#include "app/Main.h"
#include "common/Datamodule.h"
#include "dialogs/MessageDialog.h"
#include "dialogs/NumberEntryDialog.h"
#include "toolkit/Exceptions.h"

namespace {

// Flips the check mark; the switches whose state is read only later need nothing more.
void Toggle(tk::MenuItem& item) {
    item.SetChecked(!item.Checked());
}

}  // namespace

// 0.0004 s rounds to 0 ms and throws ERangeError. The negated test also rejects NaN, because every
// comparison with NaN is false, and the upper bound INT_MAX keeps the cast from overflowing.
int PollIntervalMilliseconds(long double seconds) {
    // To the nearest millisecond: 1.5 s is 1500 ms however the decimal fraction is held.
    const long double ms = std::round(seconds * 1000.0L);
    if (!(ms >= 1 && ms <= 2147483647.0L)) throw ERangeError(L"Invalid poll interval");
    return static_cast<int>(ms);
}

// The dialog starts at the current interval in seconds; when it returns 2, the interval is left as
// it was.
void TformMain::SetPollRate1Click() {
    const std::wstring lo = GeneralNumberText(MIN_POLL_RATE), hi = GeneralNumberText(MAX_POLL_RATE);
    long double seconds = 0;
    if (JlGetExtended(L"Enter poll interval in secs (" + lo + L" - " + hi + L"):", L"Telescope Poll Interval",
                      MIN_POLL_RATE, Timer1.Interval() / 1000.0L, MAX_POLL_RATE, seconds, 1,
                      Globals.uCurrentBackgroundColour, Globals.uCurrentBackgroundColour, Globals.uCurrentFontColour,
                      0xFFFFFF, 0) == 2)
        return;
    // A value the conversion rejects shows a message and keeps the old interval.
    try {
        // Only the idle poll changes; whether it runs (it is off during a slew) is left as it is.
        Timer1.SetInterval(PollIntervalMilliseconds(seconds));
    } catch (const std::exception&) {
        MsgInformation(L"The poll rate you entered was " + GeneralNumberText(static_cast<double>(seconds)) + L"<br>" +
                           L"There is a problem setting the timer.",
                       L"Poll rate Error", 400);
    }
}

void TformMain::mnuSetMsgDialogTimeoutClick() {
    MsgInformationNoTimer(
        std::wstring(L"Most messages in Corvane will be displayed only for the specified amount of time. ") +
            L"The message will then exit with the default action being invoked. " +
            L"For this reason, you should allow sufficient time to react to the messsage if you " +
            L"want to have the opportunity to select something other than the default.<br><br>" +
            L"Set timeout value to " + std::to_wstring(MAX_MSG_TIMEOUT) + L" to disable timeout.",
        L"Message Timeout setting", 600);
    int seconds = 0;
    // The stored timeout is shown in whole seconds (15500 ms starts the dialog at 15); a result of
    // 2 leaves the setting unchanged.
    if (JlGetInteger(L"Message Timeout Interval",
                     L"Message timeout interval in secs (" + std::to_wstring(MIN_MSG_TIMEOUT) + L" - " +
                         std::to_wstring(MAX_MSG_TIMEOUT) + L"):",
                     MIN_MSG_TIMEOUT, Globals.uMsgDlgTimeout / 1000, MAX_MSG_TIMEOUT, seconds,
                     Globals.uCurrentBackgroundColour, Globals.uCurrentBackgroundColour, Globals.uCurrentFontColour,
                     0xFFFFFF, 0) == 2)
        return;
    // Kept in milliseconds; the entry is bounded by MAX_MSG_TIMEOUT before it is multiplied.
    Globals.uMsgDlgTimeout = seconds * 1000;
}

void TformMain::mnuDisplayIniFileNameClick() {
    MsgReportNoBeep(L"Stellarium ini file:<br> <b>" + Globals.uPathFilenameStellariumConfigFileIni + L"</b><br>" +
                        L"Corvane ini file:<br> <b>" + Globals.uPathFileNameCvaneIni,
                    L"Ini File Path and Name", 600);
}

void TformMain::mnuHideUpdateMessageClick() {
    Toggle(mnuHideUpdateMessage);
    // The label is hidden whichever way the item toggles; it is shown again only where settings
    // are applied.
    labUpdateStellariumNeeded.SetVisible(false);
}

void TformMain::mnuDisableSlewBeepsClick() {
    Toggle(mnuDisableSlewBeeps);
    // The beep flag is kept as the inverse of the item, as in ApplyCorvaneSettings.
    Globals.uBeepEnabled = !mnuDisableSlewBeeps.Checked();
}

// Must run before the menu is used. Each assignment replaces any earlier handler, and the captured
// this and item pointers stay valid because the items are members of this window.
void TformMain::BindOptionEvents() {
    SetPollRate1.onClick = [this] { SetPollRate1Click(); };
    mnuSetMsgDialogTimeout.onClick = [this] { mnuSetMsgDialogTimeoutClick(); };
    mnuDisplayIniFileName.onClick = [this] { mnuDisplayIniFileNameClick(); };
    mnuHideUpdateMessage.onClick = [this] { mnuHideUpdateMessageClick(); };
    mnuDisableSlewBeeps.onClick = [this] { mnuDisableSlewBeepsClick(); };
    // Switches that are only read when their moment comes.
    for (tk::MenuItem* m : {&mnuDisableInitialDiagnostics, &mnuAutoConnecttoMount, &mnuDisableCurrentlySlewingMessage,
                            &mnuAutoStartStellarium, &mnuAutoCloseStellarium})
        m->onClick = [m] { Toggle(*m); };
}
