#pragma once
// The socket engine over Winsock. Listening sockets bind to every interface; their events
// (WSAAsyncSelect: accept, read, close) arrive as messages on a hidden message-only window of the
// engine, so they are handled on the GUI thread by whatever message loop runs, modal loops
// included. Each event handler runs through tk::Application::RunHandler.
#include <memory>

#include "toolkit/ServerSocket.h"

namespace tk {

class WinSockEngine : public SocketEngine {
public:
    WinSockEngine();
    ~WinSockEngine() override;
    WinSockEngine(const WinSockEngine&) = delete;
    WinSockEngine& operator=(const WinSockEngine&) = delete;

    // Raises ESocketError("Windows socket error: %s (%d), on API '%s'") when the port cannot be
    // bound (taken, out of range) or the listener cannot be set up.
    void Open(ServerSocket& server) override;
    void Close(ServerSocket& server) override;
    int ConnectionCount(const ServerSocket& server) const override;
    ClientSocket* Connection(const ServerSocket& server, int index) const override;

    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
};

// Installs the program's one Winsock engine as the socket engine in use.
void InstallWinSockEngine();

}  // namespace tk
