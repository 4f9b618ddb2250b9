#pragma once
// The mount bridge's part of the main window: connecting the mount, the two poll timers that
// report its position, the three listening ports with their client events, and the port and key
// settings' events. It owns the mount object and the client flag: the window asks for the mount
// to be created, stopped at close, disconnected and freed through the calls below. Its methods
// are spread over bridge/MainBridge.cpp and bridge/MainPackets.cpp.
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

    // Connects the events of the bridge's controls, timers and sockets to their handlers.
    void BindBridgeEvents();

    // ---- the mount object's life ----
    // Creates the mount object for the driver's ProgID, not connected, and shows the scope's
    // state; does nothing when one is held already.
    void CreateMount(const std::wstring& driverID);
    // At a close: aborts a slew (a failure is ignored) and answers whether the mount is parked;
    // true also without a mount object or when its park state cannot be read.
    bool AbortSlewAndCheckParked();
    // Tells the driver to disconnect; a failure raises. Nothing without a mount object.
    void DisconnectMount();
    // Frees the mount object (its driver is disconnected as it goes); none is held after.
    void FreeMount();
    // The ports' connections were closed from outside the part: no Stellarium client is connected.
    void ForgetClient();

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

    // ---- test seam ----
    // The part's private state, for tests that arrange or inspect it; the program never uses it.
    struct TTestSeam {
        std::unique_ptr<TAscomTelescope>& AscomTelescope;
        bool& FIsClientConnected;
    };
    TTestSeam TestSeam() { return {AscomTelescope, FIsClientConnected}; }

private:
    void PollTick(bool slewing);
    void ReportFailure();

    TMainControls& W;
    TMainShell& Shell;
    TProcessPanel& Process;
    // The one telescope object; null until CreateMount, freed by FreeMount or with the part.
    std::unique_ptr<TAscomTelescope> AscomTelescope;
    // The one Stellarium-client flag for all three ports.
    bool FIsClientConnected = false;
    // Set while the report-failure box is open. The slewing timer keeps ticking meanwhile and its
    // reports still go out; a further failure gets no box of its own but ends as a dismissed one does.
    bool FReportFailureOpen = false;
};
