#pragma once
// The mount bridge's part of the main window: connecting the mount, the two poll timers that
// report its position, the three listening ports with their client events, and the port and key
// settings' events. It owns the mount object. Its methods are spread over bridge/MainBridge.cpp
// and bridge/MainPackets.cpp.
#include <memory>
#include <string>

#include "common/MainControls.h"
#include "common/MainShell.h"

class TAscomTelescope;
class TProcessPanel;

class TBridgePanel {
public:
    // The process part gives Stellarium the focus after a cancel.
    TBridgePanel(TMainControls& controls, TMainShell& shell, TProcessPanel& process);
    ~TBridgePanel();
    TBridgePanel(const TBridgePanel&) = delete;
    TBridgePanel& operator=(const TBridgePanel&) = delete;

    // The one telescope object; null until Initialize creates it, freed with the window.
    std::unique_ptr<TAscomTelescope> AscomTelescope;
    // The one Stellarium-client flag for all three ports.
    bool FIsClientConnected = false;

    // Connects the events of the bridge's controls, timers and sockets to their handlers.
    void BindBridgeEvents();

    // ---- mount connection and poll timers ----
    bool IsTelescopeConnected();
    bool IsTelescopeConnectedWithMsg();
    bool IsStellariumConnected();
    void UpdateScopeStatus();
    void ConnectTelescope();
    void cbConnectClick();
    void btnSelectMountClick();
    void Timer1Timer();
    void Timer2Timer();
    void PreparePacket(const std::string& pData, std::string& psDec, std::string& psRA, double& pfDec,
                       double& pfRA, bool& pResultOK);
    bool EnableTelescopeTracking();

    // ---- listening ports ----
    void ActivatePort(TCommandRow& row);
    void DeactivatePort(TCommandRow& row);
    void DeactivateSlewPort();
    void DeactivateSyncPort();
    void DeactivateCancelPort();
    void ActivateAllPorts();
    void DeactivateAllPorts();
    // The socket events of every port: ServerSocketSlewAccept, ServerSocketSyncClientRead and so
    // on are these, over the command's row.
    void ServerSocketAccept(TCommandRow& row, tk::ClientSocket& Socket);
    void ServerSocketClientRead(TCommandRow& row, tk::ClientSocket& Socket);
    void ServerSocketClientError(TCommandRow& row, tk::ClientSocket& Socket, tk::TErrorEvent ErrorEvent,
                                 int& ErrorCode);
    // A client of any port went: every port waits for a connection again.
    void ServerSocketSlewClientDisconnect(tk::ClientSocket& Socket);

    // ---- port and key settings ----
    // cbUseSlewPrimaryKeyClick, cmbSyncAltKeyChange, editPortCancelChange and the like are these,
    // over the command's row.
    void cbUsePrimaryKeyClick(TCommandRow& row);
    void cbUseAltKeyClick(TCommandRow& row);
    void cmbPrimaryKeyChange(TCommandRow& row);
    void cmbAltKeyChange(TCommandRow& row);
    void editPortChange(TCommandRow& row);
    void rbJ2000Click();
    void rbJNOWClick();

private:
    void PollTick(bool slewing);
    void ReportFailure();

    TMainControls& W;
    TMainShell& Shell;
    TProcessPanel& Process;
    // Set while the report-failure box is open. The slewing timer keeps ticking meanwhile and its
    // reports still go out; a further failure gets no box of its own but ends as a dismissed one does.
    bool FReportFailureOpen = false;
};
