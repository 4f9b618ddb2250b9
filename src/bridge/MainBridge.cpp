// The main window's side of the mount bridge: connecting the mount, the two poll timers that
// report its position, the three listening ports with their client events, and the port and key
// settings with their conflict checks.
#include <string>

#include "app/Datamodule.h"
#include "app/Main.h"
#include "app/Utils.h"
#include "bridge/Ascom.h"
#include "bridge/Packets.h"
#include "dialogs/uJlMsgHTML.h"
#include "stellarium_process/DriverWindow.h"
#include "toolkit/Exceptions.h"
#include "toolkit/FaultCleanup.h"
#include "toolkit/Platform.h"

namespace {

using Handler = void (TformMain::*)();
using SocketHandler = void (TformMain::*)(tk::ClientSocket&);
using ErrorHandler = void (TformMain::*)(tk::ClientSocket&, tk::TErrorEvent, int&);

enum class TCommandKind { Slew, Sync, Cancel };

// Everything that differs between the slew, sync and cancel commands.
struct TCommandDef {
    TCommandKind kind;
    tk::SpinEdit TformMain::*editPort;
    tk::ComboBox TformMain::*cmbPrimaryKey;
    tk::CheckBox TformMain::*cbUsePrimaryKey;
    tk::ComboBox TformMain::*cmbAltKey;
    tk::CheckBox TformMain::*cbUseAltKey;
    tk::ServerSocket TformMain::*socket;
    tk::StatusLine TformMain::*esbarServer;

    const wchar_t* listeningText;
    const wchar_t* disabledText;
    const wchar_t* acceptPiece;
    const wchar_t* waitingText;
    const wchar_t* portLine;
    const wchar_t* primaryKeyLine;
    const wchar_t* altKeyLine;
    // What a goto tells when the mount lacks the command's feature (none for cancel).
    const wchar_t* unableText;
    const wchar_t* unableCaption;

    Handler usePrimaryKeyClick;
    Handler useAltKeyClick;
    Handler primaryKeyChange;
    Handler altKeyChange;
    Handler portChange;
    SocketHandler accept;
    SocketHandler clientRead;
    ErrorHandler clientError;
};

const TCommandDef kCommands[3] = {
    {TCommandKind::Slew, &TformMain::editPortSlew, &TformMain::cmbSlewPrimaryKey, &TformMain::cbUseSlewPrimaryKey,
     &TformMain::cmbSlewAltKey, &TformMain::cbUseSlewAltKey, &TformMain::ServerSocketSlew, &TformMain::esbarServerSlew,
     L"Socket: Listening for slew...", L"Slew control disabled (NOT listening for slew)", L": Slew:   connected to ",
     L"Socket: waiting for slew connection...", L"   Slew Port to:   ", L"   Primary Slew Key to:   ",
     L"   Alt Slew Key to:   ", L"Your mount reports that it is unable to use the slew feature.",
     L"Scope control Error", &TformMain::cbUseSlewPrimaryKeyClick, &TformMain::cbUseSlewAltKeyClick,
     &TformMain::cmbSlewPrimaryKeyChange, &TformMain::cmbSlewAltKeyChange, &TformMain::editPortSlewChange,
     &TformMain::ServerSocketSlewAccept, &TformMain::ServerSocketSlewClientRead,
     &TformMain::ServerSocketSlewClientError},
    {TCommandKind::Sync, &TformMain::editPortSync, &TformMain::cmbSyncPrimaryKey, &TformMain::cbUseSyncPrimaryKey,
     &TformMain::cmbSyncAltKey, &TformMain::cbUseSyncAltKey, &TformMain::ServerSocketSync, &TformMain::esbarServerSync,
     L"Socket: Listening for sync...", L"Sync control disabled (NOT listening for sync) ", L": Sync:   connected to ",
     L"Socket: waiting for synch connection...", L"   Sync Port to:   ", L"   Primary Sync Key to:   ",
     L"   Alt Sync Key to:   ", L"Your mount reports that it is unable to use the sync feature.",
     L"Scope Control Error", &TformMain::cbUseSyncPrimaryKeyClick, &TformMain::cbUseSyncAltKeyClick,
     &TformMain::cmbSyncPrimaryKeyChange, &TformMain::cmbSyncAltKeyChange, &TformMain::editPortSyncChange,
     &TformMain::ServerSocketSyncAccept, &TformMain::ServerSocketSyncClientRead,
     &TformMain::ServerSocketSyncClientError},
    {TCommandKind::Cancel, &TformMain::editPortCancel, &TformMain::cmbCancelPrimaryKey,
     &TformMain::cbUseCancelPrimaryKey, &TformMain::cmbCancelAltKey, &TformMain::cbUseCancelAltKey,
     &TformMain::ServerSocketCancel, &TformMain::esbarServerCancel, L"Socket: Listening for cancel...",
     L"Cancel control disabled (NOT listening for cancel)", L": Cancel: connected to ",
     L"Socket: waiting for cancel connection...", L"   Cancel Port to: ", L"   Primary Cancel Key to: ",
     L"   Alt Cancel Key to: ", nullptr, nullptr, &TformMain::cbUseCancelPrimaryKeyClick,
     &TformMain::cbUseCancelAltKeyClick, &TformMain::cmbCancelPrimaryKeyChange, &TformMain::cmbCancelAltKeyChange,
     &TformMain::editPortCancelChange, &TformMain::ServerSocketCancelAccept, &TformMain::ServerSocketCancelClientRead,
     &TformMain::ServerSocketCancelClientError},
};

constexpr int kSlew = 0, kSync = 1, kCancel = 2;

// Set while the report-failure box is open. The slewing timer keeps ticking meanwhile and its
// reports still go out; a further failure gets no box of its own but ends as a dismissed one does.
bool gReportFailureOpen = false;

void Beep(unsigned type) {
    if (Globals.uBeepEnabled) tk::GetPlatform().MessageBeep(type);
}

// Everything waiting on the connection, in one receive: nothing is carried over between events,
// so each event drains its connection whatever its handler does next.
std::string ReadWaitingBytes(tk::ClientSocket& Socket) {
    int waiting = Socket.ReceiveLength();
    std::string data(waiting > 0 ? static_cast<size_t>(waiting) : 0u, '\0');
    int count = Socket.ReceiveBuf(data.data(), static_cast<int>(data.size()));
    if (count < 0) count = 0;
    if (static_cast<size_t>(count) < data.size()) data.resize(static_cast<size_t>(count));
    return data;
}

// The decoder's texts are 8-bit ANSI; they only ever hold digits, signs, colons and the degree
// sign, which keep their code in the wide character set.
std::wstring AnsiToWide(const std::string& s) {
    std::wstring w;
    w.reserve(s.size());
    for (unsigned char ch : s) w += static_cast<wchar_t>(ch);
    return w;
}

void ActivatePort(TformMain& f, const TCommandDef& c) {
    (f.*c.socket).Open();
    (f.*c.esbarServer).SetText(c.listeningText);
}

void DeactivatePort(TformMain& f, const TCommandDef& c) {
    (f.*c.socket).Close();
    (f.*c.esbarServer).SetText(c.disabledText);
    f.FIsClientConnected = false;
}

void UsePrimaryKeyClick(TformMain& f, const TCommandDef& c) {
    f.ShowUpdateBanner();
    tk::CheckBox& box = f.*c.cbUsePrimaryKey;
    if (box.Checked()) {
        ActivatePort(f, c);
        box.SetCaption(L"Use");
    } else {
        DeactivatePort(f, c);
        box.SetCaption(L"Don't Use");
    }
}

void UseAltKeyClick(TformMain& f, const TCommandDef& c) {
    f.ShowUpdateBanner();
    tk::CheckBox& box = f.*c.cbUseAltKey;
    if (box.Checked()) {
        box.SetCaption(L"Use");
    } else {
        DeactivatePort(f, c);
        box.SetCaption(L"Don't Use");
    }
}

void PrimaryKeyChange(TformMain& f, const TCommandDef& c) {
    DeactivatePort(f, c);
    f.ShowUpdateBanner();
}

void PortChange(TformMain& f, const TCommandDef& c) {
    if (f.IsStellariumConnected() || f.IsTelescopeConnected()) {
        MsgInformation(L"You must disconnect both mount and Stellarium before changing ports.", L"Scope Control Error",
                       400);
        return;
    }
    f.DeactivateAllPorts();
    (f.*c.socket).SetPort(TruncToInt((f.*c.editPort).Value()));
    f.ShowUpdateBanner();
}

void Accept(TformMain& f, const TCommandDef& c, tk::ClientSocket& Socket) {
    f.FIsClientConnected = true;
    std::wstring address = Socket.RemoteAddress();
    if (address == L"127.0.0.1") address = L"localhost";
    (f.*c.esbarServer)
        .SetText(L"Ctrl " + (f.*c.cmbPrimaryKey).Text() + c.acceptPiece + address + L"  Port: " +
                 (f.*c.editPort).Text());
    Beep(0);
}

void ClientError(TformMain& f, const TCommandDef& c, tk::ClientSocket& Socket, tk::TErrorEvent ErrorEvent,
                 int& ErrorCode) {
    tk::ServerSocket& server = f.*c.socket;
    if (ErrorEvent == tk::TErrorEvent::eeDisconnect && server.Active()) {
        // A connection that broke while closing (a reset) is cleared by starting the port afresh.
        server.Close();
        f.ServerSocketSlewClientDisconnect(Socket);
        server.Open();
        ErrorCode = 0;
    }
    Beep(16);
}

// A goto on the slew or sync port.
void GotoRead(TformMain& f, const TCommandDef& c, tk::ClientSocket& Socket) {
    std::string data = ReadWaitingBytes(Socket);
    if (f.ServerSocketSlew.Tag() != 0) return;
    if (!f.IsTelescopeConnectedWithMsg()) return;
    bool able = c.kind == TCommandKind::Slew ? AscomTelescope->CanSlewAsync() : AscomTelescope->CanSync();
    if (!able) {
        MsgInformation(c.unableText, c.unableCaption, 320);
        return;
    }
    if (AscomTelescope->IsSlewing()) return;

    std::string sDec, sRA;
    double fDec = 0, fRA = 0;
    bool ok = false;
    f.PreparePacket(data, sDec, sRA, fDec, fRA, ok);
    if (!ok) return;
    Beep(0);
    if (c.kind == TCommandKind::Slew) {
        AscomTelescope->SlewTo(fRA, fDec);
        f.Timer1.SetEnabled(false);
        f.Timer2.SetEnabled(true);
    } else {
        AscomTelescope->SyncTo(fRA, fDec);
        tk::GetPlatform().DebugOutput(L"SYNC: " + AnsiToWide(sRA) + L" " + AnsiToWide(sDec));
    }
}

void CancelRead(TformMain& f, tk::ClientSocket& Socket) {
    ReadWaitingBytes(Socket);
    if (f.ServerSocketSlew.Tag() != 0) return;
    if (!f.IsTelescopeConnected()) return;
    if (!AscomTelescope->CanSlewAsync()) return;
    if (AscomTelescope->IsSlewing()) {
        Beep(0);
        AscomTelescope->AbortSlew();
        MsgInformation(L"Be sure to verify that the mount slew has actually stopped.", L"Scope Slew Cancel", 400);
    }
    GiveStellariumFocus();
}

void ReportFailure(TformMain& f) {
    f.Timer1.SetEnabled(false);
    if (gReportFailureOpen) {
        f.Timer2.SetEnabled(false);
        return;
    }
    gReportFailureOpen = true;
    tk::FaultCleanup done([&f] {
        gReportFailureOpen = false;
        f.Timer2.SetEnabled(false);
        f.Timer1.SetEnabled(false);
    });
    tk::GetPlatform().ShowMessage(L"Restart of Stellarium required... \nThis situation sometimes requires you to "
                                  L"delete all ini files \n and reset all options.");
}

void PollTick(TformMain& f, bool slewing) {
    if (!f.IsStellariumConnected() || !f.IsTelescopeConnected()) return;
    double dec = AscomTelescope->GetDeclination();
    double ra = AscomTelescope->GetRightAscension();
    TPacketToStellarium report = EncodePositionReport(dec, ra);
    bool failed = false;
    try {
        SendPacket(f.ServerSocketSlew.Connections(0), report);
        if (slewing && !AscomTelescope->IsSlewing()) {
            f.Timer2.SetEnabled(false);
            f.Timer1.SetEnabled(true);
            Beep(0);
        }
    } catch (...) {
        failed = true;
    }
    if (failed) ReportFailure(f);
}

// Builds the conflict message from the values as they are, then unchecks the "Use" boxes of every
// pair of used commands that share a value.
std::wstring CheckForConflicts(const std::wstring& heading, const std::wstring& subHeading,
                               const std::wstring (&values)[3], tk::CheckBox* const (&boxes)[3],
                               const wchar_t* const (&lines)[3]) {
    std::wstring msg = Globals.uHTMLfontColour + heading + subHeading;
    for (int i = 0; i < 3; ++i)
        if (boxes[i]->Checked()) msg += lines[i] + values[i] + L"<br>";
    msg += L"</font>";

    bool conflict = false;
    const int pairs[3][2] = {{kSlew, kSync}, {kSlew, kCancel}, {kSync, kCancel}};
    for (const auto& p : pairs) {
        tk::CheckBox& first = *boxes[p[0]];
        tk::CheckBox& second = *boxes[p[1]];
        if (values[p[0]] == values[p[1]] && first.Checked() && second.Checked()) {
            first.SetChecked(false);
            second.SetChecked(false);
            conflict = true;
        }
    }
    return conflict ? msg : std::wstring();
}

}  // namespace

// ---- mount connection -----------------------------------------------------------------------

bool TformMain::IsTelescopeConnected() {
    return AscomTelescope != nullptr && AscomTelescope->GetConnected();
}

bool TformMain::IsTelescopeConnectedWithMsg() {
    if (IsTelescopeConnected()) return true;
    ServerSocketSlew.SetTag(1);
    tk::FaultCleanup lower([this] { ServerSocketSlew.SetTag(0); });
    MsgInformation(L"No connection to telescope -- check:<br>"
                   L"- Scope is powered on and cables are hooked up.<br>"
                   L"- Scope driver has been selected.<br>"
                   L"- \"Connect\" option is checked.<br>"
                   L"Scope Control Error",
                   L"No Telescope connected", 400);
    return false;
}

bool TformMain::IsStellariumConnected() {
    return FIsClientConnected;
}

void TformMain::UpdateScopeStatus() {
    if (IsTelescopeConnected()) {
        esbarScope.SetText(L"Scope: connected");
        Timer1.SetEnabled(true);
    } else {
        esbarScope.SetText(L"Scope: NOT connected");
        Timer1.SetEnabled(false);
    }
    Timer2.SetEnabled(false);
    cbConnect.SetChecked(Timer1.Enabled());
}

void TformMain::ConnectTelescope() {
    if (!IsTelescopeConnected()) {
        tk::WaitCursor wait;
        if (AscomTelescope) AscomTelescope->SetConnected(cbConnect.Checked());
        UpdateScopeStatus();
    }
    if (IsTelescopeConnected() && mnuAutoMinimizeCvaneWindowOnConnect.Checked()) PositionMinimizedForm();
    if (IsTelescopeConnected() && mnuMinimizeMountDriverWindowonConnect.Checked()) {
        bool tracking = AscomTelescope->GetTrackingEnabled();
        utlMinimizeWindow(Globals.uWordOne, Globals.uWordTwo);
        if (!tracking) AscomTelescope->UnPark();
    }
}

void TformMain::cbConnectClick() {
    if (edtMountID.Text().empty()) {
        cbConnect.SetChecked(false);
        return;
    }
    if (cbConnect.Checked()) {
        ConnectTelescope();
    } else if (AscomTelescope) {
        AscomTelescope->SetConnected(false);
        MsgInformation(L"Corvane  should have disconnected from your mount.  It is essential that you make sure "
                       L"that your mount is not tracking or slewing.",
                       L"Disconnect Mount", 500);
        UpdateScopeStatus();
    }
}

void TformMain::btnSelectMountClick() {
    if (IsTelescopeConnected()) {
        MsgInformation(L"You must disconnect the existing mount before selecting a different mount.",
                       L"Mount Selection Error", 320);
        return;
    }
    Timer1.SetEnabled(false);
    bool failed = false;
    try {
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
    edtMountID.SetText(AscomTelescope->TelescopeID());
    UpdateScopeStatus();
}

void TformMain::Timer1Timer() {
    PollTick(*this, false);
}

void TformMain::Timer2Timer() {
    PollTick(*this, true);
}

// ---- listening ports ------------------------------------------------------------------------

void TformMain::ActivateSlewPort() { ActivatePort(*this, kCommands[kSlew]); }
void TformMain::ActivateSyncPort() { ActivatePort(*this, kCommands[kSync]); }
void TformMain::ActivateCancelPort() { ActivatePort(*this, kCommands[kCancel]); }
void TformMain::DeactivateSlewPort() { DeactivatePort(*this, kCommands[kSlew]); }
void TformMain::DeactivateSyncPort() { DeactivatePort(*this, kCommands[kSync]); }
void TformMain::DeactivateCancelPort() { DeactivatePort(*this, kCommands[kCancel]); }

void TformMain::ActivateAllPorts() {
    for (const TCommandDef& c : kCommands)
        if ((this->*c.cbUsePrimaryKey).Checked()) ActivatePort(*this, c);
}

void TformMain::DeactivateAllPorts() {
    for (const TCommandDef& c : kCommands) DeactivatePort(*this, c);
}

void TformMain::ServerSocketSlewAccept(tk::ClientSocket& Socket) { Accept(*this, kCommands[kSlew], Socket); }
void TformMain::ServerSocketSyncAccept(tk::ClientSocket& Socket) { Accept(*this, kCommands[kSync], Socket); }
void TformMain::ServerSocketCancelAccept(tk::ClientSocket& Socket) { Accept(*this, kCommands[kCancel], Socket); }

void TformMain::ServerSocketSlewClientRead(tk::ClientSocket& Socket) { GotoRead(*this, kCommands[kSlew], Socket); }
void TformMain::ServerSocketSyncClientRead(tk::ClientSocket& Socket) { GotoRead(*this, kCommands[kSync], Socket); }
void TformMain::ServerSocketCancelClientRead(tk::ClientSocket& Socket) { CancelRead(*this, Socket); }

void TformMain::ServerSocketSlewClientDisconnect(tk::ClientSocket&) {
    FIsClientConnected = false;
    for (const TCommandDef& c : kCommands) (this->*c.esbarServer).SetText(c.waitingText);
}

void TformMain::ServerSocketSlewClientError(tk::ClientSocket& Socket, tk::TErrorEvent ErrorEvent, int& ErrorCode) {
    ClientError(*this, kCommands[kSlew], Socket, ErrorEvent, ErrorCode);
}
void TformMain::ServerSocketSyncClientError(tk::ClientSocket& Socket, tk::TErrorEvent ErrorEvent, int& ErrorCode) {
    ClientError(*this, kCommands[kSync], Socket, ErrorEvent, ErrorCode);
}
void TformMain::ServerSocketCancelClientError(tk::ClientSocket& Socket, tk::TErrorEvent ErrorEvent, int& ErrorCode) {
    ClientError(*this, kCommands[kCancel], Socket, ErrorEvent, ErrorCode);
}

// ---- port and key settings ------------------------------------------------------------------

void TformMain::ShowUpdateBanner() {
    labUpdateStellariumNeeded.SetVisible(!mnuHideUpdateMessage.Checked());
}

void TformMain::rbJ2000Click() { ShowUpdateBanner(); }
void TformMain::rbJNOWClick() { ShowUpdateBanner(); }

void TformMain::cbUseSlewPrimaryKeyClick() { UsePrimaryKeyClick(*this, kCommands[kSlew]); }
void TformMain::cbUseSyncPrimaryKeyClick() { UsePrimaryKeyClick(*this, kCommands[kSync]); }
void TformMain::cbUseCancelPrimaryKeyClick() { UsePrimaryKeyClick(*this, kCommands[kCancel]); }
void TformMain::cbUseSlewAltKeyClick() { UseAltKeyClick(*this, kCommands[kSlew]); }
void TformMain::cbUseSyncAltKeyClick() { UseAltKeyClick(*this, kCommands[kSync]); }
void TformMain::cbUseCancelAltKeyClick() { UseAltKeyClick(*this, kCommands[kCancel]); }

void TformMain::cmbSlewPrimaryKeyChange() { PrimaryKeyChange(*this, kCommands[kSlew]); }
void TformMain::cmbSyncPrimaryKeyChange() { PrimaryKeyChange(*this, kCommands[kSync]); }
void TformMain::cmbCancelPrimaryKeyChange() { PrimaryKeyChange(*this, kCommands[kCancel]); }
void TformMain::cmbSlewAltKeyChange() { ShowUpdateBanner(); }
void TformMain::cmbSyncAltKeyChange() { ShowUpdateBanner(); }
void TformMain::cmbCancelAltKeyChange() { ShowUpdateBanner(); }

void TformMain::editPortSlewChange() { PortChange(*this, kCommands[kSlew]); }
void TformMain::editPortSyncChange() { PortChange(*this, kCommands[kSync]); }
void TformMain::editPortCancelChange() { PortChange(*this, kCommands[kCancel]); }

std::wstring TformMain::CheckPortsAndUncheckUseIfAConflict() {
    const std::wstring values[3] = {editPortSlew.Text(), editPortSync.Text(), editPortCancel.Text()};
    tk::CheckBox* const boxes[3] = {&cbUseSlewPrimaryKey, &cbUseSyncPrimaryKey, &cbUseCancelPrimaryKey};
    const wchar_t* const lines[3] = {kCommands[kSlew].portLine, kCommands[kSync].portLine,
                                     kCommands[kCancel].portLine};
    return CheckForConflicts(L"Each port must have a unique number. <br>", L"Currently you have set:  <br>", values,
                             boxes, lines);
}

std::wstring TformMain::CheckPrimaryKeysAndUncheckUseIfAConflict() {
    const std::wstring values[3] = {cmbSlewPrimaryKey.Text(), cmbSyncPrimaryKey.Text(), cmbCancelPrimaryKey.Text()};
    tk::CheckBox* const boxes[3] = {&cbUseSlewPrimaryKey, &cbUseSyncPrimaryKey, &cbUseCancelPrimaryKey};
    const wchar_t* const lines[3] = {kCommands[kSlew].primaryKeyLine, kCommands[kSync].primaryKeyLine,
                                     kCommands[kCancel].primaryKeyLine};
    return CheckForConflicts(L"Each primary key must have a unique number. <br>", L"Currently you have set: <br>",
                             values, boxes, lines);
}

std::wstring TformMain::CheckAlternateKeysAndUncheckUseIfAConflict() {
    const std::wstring values[3] = {cmbSlewAltKey.Text(), cmbSyncAltKey.Text(), cmbCancelAltKey.Text()};
    tk::CheckBox* const boxes[3] = {&cbUseSlewAltKey, &cbUseSyncAltKey, &cbUseCancelAltKey};
    const wchar_t* const lines[3] = {kCommands[kSlew].altKeyLine, kCommands[kSync].altKeyLine,
                                     kCommands[kCancel].altKeyLine};
    return CheckForConflicts(L"Each Alternate key must have a unique number. <br>", L"Currently you have set: <br>",
                             values, boxes, lines);
}

// ---- events ---------------------------------------------------------------------------------

void TformMain::BindBridgeEvents() {
    cbConnect.onClick = [this] { cbConnectClick(); };
    btnSelectMount.onClick = [this] { btnSelectMountClick(); };
    Timer1.onTimer = [this] { Timer1Timer(); };
    Timer2.onTimer = [this] { Timer2Timer(); };
    rbJ2000.onClick = [this] { rbJ2000Click(); };
    rbJNOW.onClick = [this] { rbJNOWClick(); };

    for (const TCommandDef& c : kCommands) {
        (this->*c.cbUsePrimaryKey).onClick = [this, h = c.usePrimaryKeyClick] { (this->*h)(); };
        (this->*c.cbUseAltKey).onClick = [this, h = c.useAltKeyClick] { (this->*h)(); };
        (this->*c.cmbPrimaryKey).onChange = [this, h = c.primaryKeyChange] { (this->*h)(); };
        (this->*c.cmbAltKey).onChange = [this, h = c.altKeyChange] { (this->*h)(); };
        (this->*c.editPort).onChange = [this, h = c.portChange] { (this->*h)(); };

        tk::ServerSocket& socket = this->*c.socket;
        socket.onAccept = [this, h = c.accept](tk::ClientSocket& s) { (this->*h)(s); };
        socket.onClientRead = [this, h = c.clientRead](tk::ClientSocket& s) { (this->*h)(s); };
        socket.onClientDisconnect = [this](tk::ClientSocket& s) { ServerSocketSlewClientDisconnect(s); };
        socket.onClientError = [this, h = c.clientError](tk::ClientSocket& s, tk::TErrorEvent e, int& code) {
            (this->*h)(s, e, code);
        };
    }
}
