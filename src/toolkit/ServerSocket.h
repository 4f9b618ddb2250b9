#pragma once
// A non-blocking TCP listening socket whose events (accept, data waiting, disconnect, error)
// arrive on the GUI thread, one at a time. The engine underneath is the Windows socket layer in
// the program and an in-memory engine in tests.
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace tk {

enum class TErrorEvent { eeGeneral, eeSend, eeReceive, eeConnect, eeDisconnect, eeAccept, eeLookup };

// One accepted client connection.
class ClientSocket {
public:
    virtual ~ClientSocket() = default;
    // Bytes waiting to be read.
    virtual int ReceiveLength() = 0;
    // Reads up to count bytes; returns the count read (0 when nothing could be read).
    virtual int ReceiveBuf(void* buf, int count) = 0;
    // Sends in one call. A connection that is gone, or a send that would block, sends nothing and
    // raises nothing; any other failure fires the server's client-error event, then closes the
    // connection and raises ESocketError.
    virtual int SendBuf(const void* buf, int count) = 0;
    // Peer's dotted IPv4 address.
    virtual std::wstring RemoteAddress() = 0;
    virtual bool Connected() const = 0;
};

class ServerSocket;

class SocketEngine {
public:
    virtual ~SocketEngine() = default;
    // Binds to every interface at the server's port and listens; raises ESocketError on failure.
    virtual void Open(ServerSocket& server) = 0;
    // Closes the listener and every client connection without client-disconnect events.
    virtual void Close(ServerSocket& server) = 0;
    virtual int ConnectionCount(const ServerSocket& server) const = 0;
    virtual ClientSocket* Connection(const ServerSocket& server, int index) const = 0;
};

// The engine in use (installed by the Windows layer or by a test).
SocketEngine* GetSocketEngine();
SocketEngine* SetSocketEngine(SocketEngine* engine);

class ServerSocket {
public:
    explicit ServerSocket(std::wstring name) : name_(std::move(name)) {}
    ~ServerSocket();
    ServerSocket(const ServerSocket&) = delete;
    ServerSocket& operator=(const ServerSocket&) = delete;

    const std::wstring& Name() const { return name_; }
    int Port() const { return port_; }
    // Raises ESocketError("Can't change value while socket is active") while active.
    void SetPort(int port);
    bool Active() const { return active_; }
    void SetActive(bool a);
    void Open() { SetActive(true); }
    void Close() { SetActive(false); }
    int Tag() const { return tag_; }
    void SetTag(int t) { tag_ = t; }

    int ActiveConnections() const;
    // Raises ESocketError when there is no such connection.
    ClientSocket& Connections(int index) const;

    std::function<void(ClientSocket&)> onAccept;
    std::function<void(ClientSocket&)> onClientRead;
    std::function<void(ClientSocket&)> onClientDisconnect;
    // The handler may set errorCode to 0 to suppress the error; otherwise it is raised as
    // ESocketError("Asynchronous socket error %d").
    std::function<void(ClientSocket&, TErrorEvent, int& errorCode)> onClientError;

    // Called by the engine when an event arrives.
    void DoAccept(ClientSocket& c);
    void DoRead(ClientSocket& c);
    void DoDisconnect(ClientSocket& c);
    void DoError(ClientSocket& c, TErrorEvent kind, int errorCode);

private:
    std::wstring name_;
    int port_ = 0;
    bool active_ = false;
    int tag_ = 0;
};

}  // namespace tk
