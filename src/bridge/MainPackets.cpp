// The main window's side of the telescope-control packets: decoding a goto, switching tracking
// on before it, and putting a position report on a client connection.
#include "bridge/MainPackets.h"

#include <algorithm>

#include "bridge/Ascom.h"
#include "bridge/Astro.h"
#include "bridge/BridgePanel.h"
#include "bridge/Packets.h"
#include "dialogs/MessageDialog.h"
#include "toolkit/Exceptions.h"
#include "toolkit/Platform.h"

namespace {

// MB_OK | MB_ICONEXCLAMATION | MB_SYSTEMMODAL | MB_SETFOREGROUND | MB_TOPMOST: the box must be
// seen even while Stellarium's window is in front.
constexpr unsigned kDriverErrorBoxFlags = 0x00051030;

TAscomTelescope& RequireScope(TAscomTelescope* Scope) {
    if (!Scope) throw EInvalidOperation(L"No telescope object");
    return *Scope;
}

}  // namespace

bool EnableTracking(TAscomTelescope* Scope) {
    TAscomTelescope& scope = RequireScope(Scope);
    if (!scope.GetTrackingEnabled()) scope.SetTrackingEnabled(true);
    if (scope.GetTrackingEnabled()) return true;
    MsgInformation(L"Unable to enable tracking on the telescope. <br>"
                   L"Slewing cannot be performed if the telescope is parked <br>"
                   L"and/or the sidereal drive is disabled.",
                   L"Scope Control Error", 400);
    return false;
}

void DecodeGotoPacket(TAscomTelescope* Scope, const std::string& pData, std::string& psDec, std::string& psRA,
                      double& pfDec, double& pfRA, bool& pResultOK) {
    pResultOK = false;
    // A short read, a long one and two packets in one read are all rejected whole.
    if (pData.size() != sizeof(TPacketFromStellarium)) {
        tk::GetPlatform().DebugOutput(L"Unexpected packet size");
        return;
    }
    const TPacketFromStellarium packet = PacketFromStellariumBytes(pData);
    try {
        if (packet.PacketType != 0) {
            tk::GetPlatform().DebugOutput(L"Unknown packet type");
            return;
        }
        // Tracking goes on before anything is decoded, for syncs as well as slews.
        if (!EnableTracking(Scope)) return;
        pfRA = PacketRAToHours(packet.RA);
        psRA = HoursToString(pfRA, cfLong);
        pfDec = PacketDecToDegrees(packet.Dec);
        psDec = DegreesToString(pfDec, cfLong);
        pResultOK = true;
    } catch (const std::exception& e) {
        tk::GetPlatform().SysMessageBox(L"ASCOM telescope driver error.\r\nError Message: " + ExceptionMessage(e),
                                        L"Scope Control Error", kDriverErrorBoxFlags);
    }
}

void TBridgePanel::PreparePacket(const std::string& pData, std::string& psDec, std::string& psRA, double& pfDec,
                                 double& pfRA, bool& pResultOK) {
    DecodeGotoPacket(AscomTelescope.get(), pData, psDec, psRA, pfDec, pfRA, pResultOK);
}

bool TBridgePanel::EnableTelescopeTracking() {
    return EnableTracking(AscomTelescope.get());
}

// One SendBuf call, its count ignored: a report the socket cannot take now is simply lost, and
// the next tick sends a fresh one. Never more than the record's own bytes go out, whatever its
// Length field says.
void SendPacket(tk::ClientSocket& Socket, const TPacketToStellarium& Data) {
    std::string bytes = PacketToStellariumBytes(Data);
    const size_t length = Data.Length;
    bytes.resize(std::min(length, bytes.size()));
    Socket.SendBuf(bytes.data(), static_cast<int>(bytes.size()));
}
