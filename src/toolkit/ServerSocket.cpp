/*
 * One global engine, set by SetSocketEngine, does the socket work for every ServerSocket: the
 * socket asks it to open, close and list connections, and the engine calls the Do methods, which
 * pass each event to its handler.
 */
#include "toolkit/ServerSocket.h"

#include "toolkit/Exceptions.h"

namespace tk {
namespace {
SocketEngine* gEngine = nullptr;
}

SocketEngine* GetSocketEngine() {
    return gEngine;
}

SocketEngine* SetSocketEngine(SocketEngine* engine) {
    SocketEngine* old = gEngine;
    gEngine = engine;
    return old;
}

ServerSocket::~ServerSocket() {
    if (active_ && gEngine) gEngine->Close(*this);
}

void ServerSocket::SetPort(int port) {
    if (port == port_) return;
    // Setting the same port is allowed even while active.
    if (active_) throw ESocketError(L"Can't change value while socket is active");
    port_ = port;
}

void ServerSocket::SetActive(bool a) {
    if (a == active_) return;
    if (!gEngine) throw ESocketError(L"No socket layer");
    if (a) {
        // The socket becomes active only after Open returns, so a failed open leaves it inactive.
        gEngine->Open(*this);
        active_ = true;
    } else {
        active_ = false;
        gEngine->Close(*this);
    }
}

int ServerSocket::ActiveConnections() const {
    return active_ && gEngine ? gEngine->ConnectionCount(*this) : 0;
}

ClientSocket& ServerSocket::Connections(int index) const {
    ClientSocket* c = active_ && gEngine ? gEngine->Connection(*this, index) : nullptr;
    // An inactive socket raises the same error as an index out of range.
    if (!c) throw ESocketError(L"List index out of bounds (" + std::to_wstring(index) + L")");
    return *c;
}

void ServerSocket::DoAccept(ClientSocket& c) {
    if (onAccept) onAccept(c);
}

void ServerSocket::DoRead(ClientSocket& c) {
    if (onClientRead) onClientRead(c);
}

void ServerSocket::DoDisconnect(ClientSocket& c) {
    if (onClientDisconnect) onClientDisconnect(c);
}

void ServerSocket::DoError(ClientSocket& c, TErrorEvent kind, int errorCode) {
    if (onClientError) onClientError(c, kind, errorCode);
    // The handler receives this parameter by reference, so setting it to 0 suppresses the throw.
    if (errorCode != 0) throw ESocketError(L"Asynchronous socket error " + std::to_wstring(errorCode));
}

}  // namespace tk
