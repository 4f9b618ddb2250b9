// The mount bridge's part of the main window: connecting the mount, the two poll timers that
// report its position, the three listening ports with their client events, and what a change of
// a port, a key or a "Use" box does to them.
#include <string>

#include "bridge/Ascom.h"
#include "bridge/BridgePanel.h"
#include "bridge/MainPackets.h"
#include "bridge/Packets.h"
#include "common/Datamodule.h"
#include "common/Utils.h"
#include "dialogs/MessageDialog.h"
#include "stellarium_process/DriverWindow.h"
#include "stellarium_process/ProcessPanel.h"
#include "toolkit/Exceptions.h"
#include "toolkit/FaultCleanup.h"
#include "toolkit/Platform.h"

namespace {

// Every beep in the part goes through here, so the user's beep setting silences them all; the part
// uses 0 for accepts, commands and a finished slew, and 16 for socket errors.
void Beep(unsigned type) {
    if (Globals.uBeepEnabled) tk::GetPlatform().MessageBeep(type);
}

// Everything waiting on the connection, in one receive: nothing is carried over between events,
// so each event drains its connection whatever its handler does next.
std::string ReadWaitingBytes(tk::ClientSocket& Socket) {
    // A zero or negative waiting count gives an empty buffer, and the receive still runs. A failed
    // receive counts as zero bytes, and a short one trims the buffer: for example, 20 bytes
    // waiting but 12 received leaves 12.
    int waiting = Socket.ReceiveLength();
    std::string data(waiting > 0 ? static_cast<size_t>(waiting) : 0u, '\0');
    int count = Socket.ReceiveBuf(data.data(), static_cast<int>(data.size()));
    if (count < 0) count = 0;
    if (static_cast<size_t>(count) < data.size()) data.resize(static_cast<size_t>(count));
    return data;
}

// Each byte as the character of the same number (ISO 8859-1), whatever the system's code page: the
// decoder's texts only ever hold digits, signs, colons and the degree sign 0xB0.
std::wstring Latin1ToWide(const std::string& s) {
    std::wstring w;
    w.reserve(s.size());
    // Going through unsigned char keeps bytes above 0x7F from sign-extending, so byte 0xB0 becomes
    // the wide character 0x00B0 and not a negative value.
    for (unsigned char ch : s) w += static_cast<wchar_t>(ch);
    return w;
}

}  // namespace

// Only the three references are stored, so the part must not outlive the controls, the shell or
// the process part. No events are connected until BindBridgeEvents runs.
TBridgePanel::TBridgePanel(TMainControls& controls, TMainShell& shell, TProcessPanel& process)
    : W(controls), Shell(shell), Process(process) {}

// Defined here rather than in the header because the header only forward-declares TAscomTelescope,
// and the unique_ptr can only delete it where the type is complete.
TBridgePanel::~TBridgePanel() = default;

// ---- the mount object's life ----------------------------------------------------------------

void TBridgePanel::CreateMount(const std::wstring& driverID) {
    // A second call keeps the object already held, even when it is given a different driver ID.
    if (AscomTelescope) return;
    tk::WaitCursor wait;
    AscomTelescope = std::make_unique<TAscomTelescope>(driverID, false);
    // Sets the status bar, the timers and the Connect box from the object's connected state.
    UpdateScopeStatus();
}

bool TBridgePanel::AbortSlewAndCheckParked() {
    // The abort and the park read each have their own try, so a failed abort still reaches the
    // park question.
    try {
        if (AscomTelescope) AscomTelescope->AbortSlew();
    } catch (...) {
    }
    try {
        return !AscomTelescope || AscomTelescope->AtPark();
    } catch (...) {
        return true;  // an unreadable park state skips the question
    }
}

void TBridgePanel::DisconnectMount() {
    // Any error from the driver propagates to the caller.
    if (AscomTelescope) AscomTelescope->SetConnected(false);
}

void TBridgePanel::FreeMount() {
    // The pointer is cleared before the object goes, so nothing its ending sets off finds it.
    AscomTelescope.reset();
}

void TBridgePanel::ForgetClient() {
    FIsClientConnected = false;
}

// ---- mount connection -----------------------------------------------------------------------

bool TBridgePanel::IsTelescopeConnected() {
    // The && keeps a missing object from ever reaching the driver; an error from GetConnected
    // propagates.
    return AscomTelescope && AscomTelescope->GetConnected();
}

bool TBridgePanel::IsTelescopeConnectedWithMsg() {
    if (IsTelescopeConnected()) return true;
    // While the slew socket's tag is 1, ServerSocketClientRead on every port drains and drops what
    // arrives, so goto packets sent while this box is open are discarded. The lower guard is what
    // sets the tag back to 0.
    W.ServerSocketSlew.SetTag(1);
    tk::FaultCleanup lower([this] { W.ServerSocketSlew.SetTag(0); });
    MsgInformation(L"No connection to telescope -- check:<br>"
                   L"- Scope is powered on and cables are hooked up.<br>"
                   L"- Scope driver has been selected.<br>"
                   L"- \"Connect\" option is checked.<br>"
                   L"Scope Control Error",
                   L"No Telescope connected", 400);
    return false;
}

bool TBridgePanel::IsStellariumConnected() {
    return FIsClientConnected;
}

void TBridgePanel::UpdateScopeStatus() {
    if (IsTelescopeConnected()) {
        W.esbarScope.SetText(L"Scope: connected");
        // Timer1 polls the position only while connected.
        W.Timer1.SetEnabled(true);
    } else {
        W.esbarScope.SetText(L"Scope: NOT connected");
        W.Timer1.SetEnabled(false);
    }
    // Timer2, the slew poller, is stopped on every refresh, so a slew under watch falls back to
    // Timer1 or to no polling at all.
    W.Timer2.SetEnabled(false);
    // The Connect box mirrors Timer1, which here means it mirrors the connected state.
    W.cbConnect.SetChecked(W.Timer1.Enabled());
}

void TBridgePanel::ConnectTelescope() {
    if (!IsTelescopeConnected()) {
        tk::WaitCursor wait;
        // The driver is asked to connect only when not already connected, and with the box's
        // current state.
        if (AscomTelescope) AscomTelescope->SetConnected(W.cbConnect.Checked());
        UpdateScopeStatus();
    }
    // Each condition asks the driver again whether it is connected.
    if (IsTelescopeConnected() && W.mnuAutoMinimizeCvaneWindowOnConnect.Checked()) Shell.PositionMinimizedForm();
    if (IsTelescopeConnected() && W.mnuMinimizeMountDriverWindowonConnect.Checked()) {
        // Tracking is read before the driver window is minimized; a mount that is not tracking is
        // then unparked.
        bool tracking = AscomTelescope->GetTrackingEnabled();
        utlMinimizeWindow(Globals.uWordOne, Globals.uWordTwo);
        if (!tracking) AscomTelescope->UnPark();
    }
}

void TBridgePanel::cbConnectClick() {
    // Without a mount ID the box cannot stay checked.
    if (W.edtMountID.Text().empty()) {
        W.cbConnect.SetChecked(false);
        return;
    }
    if (W.cbConnect.Checked()) {
        ConnectTelescope();
    } else if (AscomTelescope) {
        AscomTelescope->SetConnected(false);
        MsgInformation(L"Corvane  should have disconnected from your mount.  It is essential that you make sure "
                       L"that your mount is not tracking or slewing.",
                       L"Disconnect Mount", 500);
        UpdateScopeStatus();
    }
}

void TBridgePanel::btnSelectMountClick() {
    if (IsTelescopeConnected()) {
        MsgInformation(L"You must disconnect the existing mount before selecting a different mount.",
                       L"Mount Selection Error", 320);
        return;
    }
    // Polling stops before the chooser opens. On failure it stays stopped, because the early
    // return skips UpdateScopeStatus.
    W.Timer1.SetEnabled(false);
    bool failed = false;
    try {
        // A missing object takes the same error path as a driver failure.
        if (!AscomTelescope) throw EInvalidOperation(L"No telescope object");
        AscomTelescope->ChooseTelescopeDialog(false);
    } catch (...) {
        failed = true;
    }
    if (failed) {
        MsgInformation(L"Error - unable to initialize the ASCOM interface. Please check that the ASCOM drivers are "
                       L"properly installed.",
                       L"ASCOM Error", 320);
        return;
    }
    // On success the chosen driver's ID goes into the edit box, and the status is refreshed from
    // the same object.
    W.edtMountID.SetText(AscomTelescope->TelescopeID());
    UpdateScopeStatus();
}

// ---- poll timers ----------------------------------------------------------------------------

void TBridgePanel::Timer1Timer() {
    PollTick(false);
}

void TBridgePanel::Timer2Timer() {
    PollTick(true);
}

void TBridgePanel::ReportFailure() {
    // Timer1 is stopped first, so the slow poller cannot raise failures while the box is open.
    W.Timer1.SetEnabled(false);
    // When the box is already open, this further failure from Timer2 gets no box of its own. It
    // stops Timer2 and returns, leaving both timers off, as a dismissed box does.
    if (FReportFailureOpen) {
        W.Timer2.SetEnabled(false);
        return;
    }
    FReportFailureOpen = true;
    // When the box is dismissed, the guard clears the flag and leaves both timers off. Polling
    // resumes only through UpdateScopeStatus or a new slew.
    tk::FaultCleanup done([this] {
        FReportFailureOpen = false;
        W.Timer2.SetEnabled(false);
        W.Timer1.SetEnabled(false);
    });
    tk::GetPlatform().ShowMessage(L"Restart of Stellarium required... \nThis situation sometimes requires you to "
                                  L"delete all ini files \n and reset all options.");
}

void TBridgePanel::PollTick(bool slewing) {
    // No report is sent unless both a client and the mount are connected.
    if (!IsStellariumConnected() || !IsTelescopeConnected()) return;
    double dec = AscomTelescope->GetDeclination();
    double ra = AscomTelescope->GetRightAscension();
    // Declination maps 90 degrees to 2^30 units and right ascension maps 12 hours to 2^31 units:
    // 45 degrees gives 536870912 and 6 hours gives 1073741824.
    TPacketToStellarium report = EncodePositionReport(dec, ra);
    bool failed = false;
    try {
        // Reports from both timers always go to the slew port's first connection.
        SendPacket(W.ServerSocketSlew.Connections(0), report);
        // During a slew, once the mount says it has stopped, polling hands back from Timer2 to
        // Timer1 with a beep.
        if (slewing && !AscomTelescope->IsSlewing()) {
            W.Timer2.SetEnabled(false);
            W.Timer1.SetEnabled(true);
            Beep(0);
        }
    } catch (...) {
        failed = true;
    }
    if (failed) ReportFailure();
}

// ---- listening ports ------------------------------------------------------------------------

void TBridgePanel::ActivatePort(TCommandRow& row) {
    row.ServerSocket.Open();
    row.esbarServer.SetText(Describe(row.command).listeningText);
}

void TBridgePanel::DeactivatePort(TCommandRow& row) {
    row.ServerSocket.Close();
    row.esbarServer.SetText(Describe(row.command).disabledText);
    // The client flag is shared by all three ports, so closing any one port clears it for all of
    // them.
    FIsClientConnected = false;
}

void TBridgePanel::DeactivateSlewPort() { DeactivatePort(W.Row(TCommand::Slew)); }
void TBridgePanel::DeactivateSyncPort() { DeactivatePort(W.Row(TCommand::Sync)); }
void TBridgePanel::DeactivateCancelPort() { DeactivatePort(W.Row(TCommand::Cancel)); }

void TBridgePanel::ActivateAllPorts() {
    // Only rows with the primary Use box checked are opened; the alt box plays no part.
    for (TCommandRow& row : W.Commands)
        if (row.cbUsePrimaryKey.Checked()) ActivatePort(row);
}

void TBridgePanel::DeactivateAllPorts() {
    // Every row is closed, whatever its Use boxes say.
    for (TCommandRow& row : W.Commands) DeactivatePort(row);
}

void TBridgePanel::ServerSocketAccept(TCommandRow& row, tk::ClientSocket& Socket) {
    // An accept on any port marks the one shared client flag.
    FIsClientConnected = true;
    std::wstring address = Socket.RemoteAddress();
    if (address == L"127.0.0.1") address = L"localhost";
    // The status bar shows the row's primary key, the command's accept text, the client address
    // and the row's port.
    row.esbarServer.SetText(L"Ctrl " + row.cmbPrimaryKey.Text() + Describe(row.command).acceptPiece + address +
                            L"  Port: " + row.editPort.Text());
    Beep(0);
}

void TBridgePanel::ServerSocketClientRead(TCommandRow& row, tk::ClientSocket& Socket) {
    // The connection is drained before any check, so data that gets dropped does not stay waiting
    // for the next event.
    std::string data = ReadWaitingBytes(Socket);
    if (W.ServerSocketSlew.Tag() != 0) return;
    if (row.command == TCommand::Cancel) {
        // A cancel aborts a slew under way, whatever the connection sent.
        if (!IsTelescopeConnected()) return;
        // A driver that cannot slew asynchronously gets no abort and no focus change.
        if (!AscomTelescope->CanSlewAsync()) return;
        if (AscomTelescope->IsSlewing()) {
            Beep(0);
            AscomTelescope->AbortSlew();
            MsgInformation(L"Be sure to verify that the mount slew has actually stopped.", L"Scope Slew Cancel", 400);
        }
        // Stellarium gets the focus back whether or not a slew was aborted.
        Process.GiveStellariumFocus();
        return;
    }

    // A goto on the slew or sync port.
    if (!IsTelescopeConnectedWithMsg()) return;
    const bool slew = row.command == TCommand::Slew;
    bool able = slew ? AscomTelescope->CanSlewAsync() : AscomTelescope->CanSync();
    if (!able) {
        MsgInformation(Describe(row.command).unableText, Describe(row.command).unableCaption, 320);
        return;
    }
    // A goto that arrives while the mount is slewing is dropped without a message.
    if (AscomTelescope->IsSlewing()) return;

    std::string sDec, sRA;
    double fDec = 0, fRA = 0;
    bool ok = false;
    // The read must be exactly one packet of type 0; tracking is switched on before decoding, for
    // syncs as well as slews.
    PreparePacket(data, sDec, sRA, fDec, fRA, ok);
    if (!ok) return;
    Beep(0);
    if (slew) {
        // The driver takes right ascension in hours first, then declination in degrees.
        AscomTelescope->SlewTo(fRA, fDec);
        W.Timer1.SetEnabled(false);
        // Timer2 now watches for the end of the slew (see PollTick).
        W.Timer2.SetEnabled(true);
    } else {
        AscomTelescope->SyncTo(fRA, fDec);
        // A sync changes no timer; its decoded texts go to the debugger output.
        tk::GetPlatform().DebugOutput(L"SYNC: " + Latin1ToWide(sRA) + L" " + Latin1ToWide(sDec));
    }
}

void TBridgePanel::ServerSocketSlewClientDisconnect(tk::ClientSocket&) {
    // One handler serves all three ports, so any client leaving clears the shared flag and sets
    // every row to its waiting text, including rows whose clients are still connected.
    FIsClientConnected = false;
    for (TCommandRow& row : W.Commands) row.esbarServer.SetText(Describe(row.command).waitingText);
}

void TBridgePanel::ServerSocketClientError(TCommandRow& row, tk::ClientSocket& Socket, tk::TErrorEvent ErrorEvent,
                                           int& ErrorCode) {
    tk::ServerSocket& server = row.ServerSocket;
    // Only a disconnect error on an open server restarts the port. Every error, handled here or
    // not, beeps with type 16.
    if (ErrorEvent == tk::TErrorEvent::eeDisconnect && server.Active()) {
        // A connection that broke while closing (a reset) is cleared by starting the port afresh.
        server.Close();
        ServerSocketSlewClientDisconnect(Socket);
        server.Open();
        ErrorCode = 0;
    }
    Beep(16);
}

// ---- port and key settings ------------------------------------------------------------------

void TBridgePanel::rbJ2000Click() { Shell.ShowUpdateBanner(); }
void TBridgePanel::rbJNOWClick() { Shell.ShowUpdateBanner(); }

void TBridgePanel::cbUsePrimaryKeyClick(TCommandRow& row) {
    Shell.ShowUpdateBanner();
    tk::CheckBox& box = row.cbUsePrimaryKey;
    if (box.Checked()) {
        // The primary Use box is the one that opens and closes the row's port.
        ActivatePort(row);
        box.SetCaption(L"Use");
    } else {
        DeactivatePort(row);
        box.SetCaption(L"Don't Use");
    }
}

void TBridgePanel::cbUseAltKeyClick(TCommandRow& row) {
    Shell.ShowUpdateBanner();
    tk::CheckBox& box = row.cbUseAltKey;
    if (box.Checked()) {
        box.SetCaption(L"Use");
    } else {
        // Unchecking the alt box closes the row's port too, but checking it never opens one; ports
        // open only through the primary box or ActivateAllPorts.
        DeactivatePort(row);
        box.SetCaption(L"Don't Use");
    }
}

void TBridgePanel::cmbPrimaryKeyChange(TCommandRow& row) {
    // A new primary key closes the port, and nothing here opens it again.
    DeactivatePort(row);
    Shell.ShowUpdateBanner();
}

void TBridgePanel::cmbAltKeyChange(TCommandRow&) {
    Shell.ShowUpdateBanner();
}

void TBridgePanel::editPortChange(TCommandRow& row) {
    // Ports cannot change while a client or the mount is connected.
    if (IsStellariumConnected() || IsTelescopeConnected()) {
        MsgInformation(L"You must disconnect both mount and Stellarium before changing ports.", L"Scope Control Error",
                       400);
        return;
    }
    // All ports are closed, not only this row's, and none is reopened here.
    DeactivateAllPorts();
    row.ServerSocket.SetPort(TruncToInt(row.editPort.Value()));
    Shell.ShowUpdateBanner();
}

// ---- events ---------------------------------------------------------------------------------

void TBridgePanel::BindBridgeEvents() {
    // Must run once after construction. Each handler captures this, so the part must outlive the
    // controls that call it.
    W.cbConnect.onClick = [this] { cbConnectClick(); };
    W.btnSelectMount.onClick = [this] { btnSelectMountClick(); };
    W.Timer1.onTimer = [this] { Timer1Timer(); };
    W.Timer2.onTimer = [this] { Timer2Timer(); };
    W.rbJ2000.onClick = [this] { rbJ2000Click(); };
    W.rbJNOW.onClick = [this] { rbJNOWClick(); };

    for (TCommandRow& row : W.Commands) {
        // The handlers keep a pointer to the row, so the rows in W.Commands must stay at their
        // addresses.
        TCommandRow* r = &row;
        row.cbUsePrimaryKey.onClick = [this, r] { cbUsePrimaryKeyClick(*r); };
        row.cbUseAltKey.onClick = [this, r] { cbUseAltKeyClick(*r); };
        row.cmbPrimaryKey.onChange = [this, r] { cmbPrimaryKeyChange(*r); };
        row.cmbAltKey.onChange = [this, r] { cmbAltKeyChange(*r); };
        row.editPort.onChange = [this, r] { editPortChange(*r); };

        tk::ServerSocket& socket = row.ServerSocket;
        socket.onAccept = [this, r](tk::ClientSocket& s) { ServerSocketAccept(*r, s); };
        socket.onClientRead = [this, r](tk::ClientSocket& s) { ServerSocketClientRead(*r, s); };
        // The disconnect handler takes no row, because every port resets all rows alike.
        socket.onClientDisconnect = [this](tk::ClientSocket& s) { ServerSocketSlewClientDisconnect(s); };
        socket.onClientError = [this, r](tk::ClientSocket& s, tk::TErrorEvent e, int& code) {
            ServerSocketClientError(*r, s, e, code);
        };
    }
}
