/*
 * Runs TCP listeners for ServerSocket objects, with Winsock reporting events as window messages to
 * a hidden message-only window. Open creates that window and starts Winsock on first use, then
 * binds a listener and gives it a message number of its own. SocketWindowProc passes those numbers
 * to OnSocketMessage, which finds the server through byMessage. Accepted connections become
 * WinClient objects owned by their listener's list. The server's accept, read, error and
 * disconnect handlers run through RunEvent, and a connection is dropped after its close or a
 * failed send. InstallWinSockEngine makes one static engine the process's socket engine.
 */
#include "toolkit/win32/WinSockEngine.h"

#include <winsock2.h>
#include <windows.h>

#include <climits>
#include <exception>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "toolkit/Exceptions.h"
#include "toolkit/Form.h"
#include "toolkit/Platform.h"
#include "toolkit/win32/SystemErrorText.h"
#include "toolkit/win32/WinBinding.h"

namespace tk {
namespace {

// Every opening of a listener gets a message number of its own, shared by the connections it
// accepts. A notification still queued for a listener or connection that has been closed since
// then carries a number no longer in use, and so is ignored even when Winsock has meanwhile
// handed the same socket handle to a new connection.
constexpr UINT kFirstSocketMessage = WM_APP + 0x100;
// The top of the WM_APP range. Numbers are handed out from WM_APP + 0x100 up to here, 16128 in
// all.
constexpr UINT kLastSocketMessage = 0xBFFF;
const wchar_t kWindowClassName[] = L"CorvaneWinSockEngine";

// Wine has no system texts for some Winsock codes.
const SystemErrorName kSocketErrorNames[] = {
    {WSAEACCES, L"Permission denied"},
    {WSAEINVAL, L"Invalid argument"},
    {WSAEWOULDBLOCK, L"Resource temporarily unavailable"},
    {WSAENOTSOCK, L"Socket operation on nonsocket"},
    {WSAEADDRINUSE, L"Address already in use"},
    {WSAEADDRNOTAVAIL, L"Cannot assign requested address"},
    {WSAENETDOWN, L"Network is down"},
    {WSAECONNABORTED, L"Software caused connection abort"},
    {WSAECONNRESET, L"Connection reset by peer"},
    {WSAENOBUFS, L"No buffer space available"},
    {WSAENOTCONN, L"Socket is not connected"},
    {WSAESHUTDOWN, L"Cannot send after socket shutdown"},
    {WSAETIMEDOUT, L"Connection timed out"},
    {WSAEMFILE, L"Too many open files"},
    {WSANOTINITIALISED, L"Successful WSAStartup not yet performed"},
};

std::wstring SocketErrorText(int code) {
    const std::wstring text = SystemErrorText(code, kSocketErrorNames, SystemErrorTextOrder::SystemFirst);
    return text.empty() ? L"Unknown error" : text;
}

// Builds a message such as "Windows socket error: Address already in use (<code>), on API 'bind'".
[[noreturn]] void RaiseSocketError(int code, const wchar_t* api) {
    throw ESocketError(L"Windows socket error: " + SocketErrorText(code) + L" (" + std::to_wstring(code) +
                       L"), on API '" + api + L"'");
}

std::wstring DottedAddress(const sockaddr_in& peer) {
    // sin_addr is in network byte order, so b[0] is the first dotted part, as in 127.0.0.1.
    const unsigned char* b = reinterpret_cast<const unsigned char*>(&peer.sin_addr);
    return std::to_wstring(b[0]) + L"." + std::to_wstring(b[1]) + L"." + std::to_wstring(b[2]) + L"." +
           std::to_wstring(b[3]);
}

// The error of a connection whose close was reported without one. Wine reports a connection reset
// by the peer as an orderly close; a send of zero bytes, which puts nothing on the wire, then
// fails with the reset while it succeeds after an orderly close.
int ErrorOfClosedConnection(SOCKET s) {
    if (send(s, "", 0, 0) != SOCKET_ERROR) return 0;
    int code = WSAGetLastError();
    return code == WSAECONNRESET || code == WSAECONNABORTED ? code : 0;
}

// Runs one socket event's handler as the message loop runs any handler. Nothing may leave the
// window procedure: an exception that the application-wide handler did not take is dropped here.
void RunEvent(const std::function<void()>& handler) {
    try {
        Application::Instance().RunHandler(nullptr, handler);
    } catch (const std::exception& e) {
        GetPlatform().DebugOutput(L"Socket event: " + ExceptionClassName(e) + L": " + ExceptionMessage(e));
    } catch (...) {
        GetPlatform().DebugOutput(L"Socket event: unknown exception");
    }
}

class WinClient;

}  // namespace

// Each listener's message number maps back to its server in byMessage; CloseListener and Open keep
// the two maps in step.
struct WinSockEngine::Impl {
    struct Listener {
        SOCKET socket = INVALID_SOCKET;
        UINT message = 0;
        std::vector<std::shared_ptr<WinClient>> clients;  // in accept order
    };

    HWND window = nullptr;
    bool started = false;
    // A cursor that cycles through the message range. AllocateMessage skips numbers still in use.
    UINT nextMessage = kFirstSocketMessage;
    std::map<const ServerSocket*, Listener> listeners;
    std::map<UINT, ServerSocket*> byMessage;

    ~Impl();
    void EnsureReady();
    UINT AllocateMessage();
    void CloseListener(const ServerSocket* server);
    void OnSocketMessage(UINT msg, WPARAM wp, LPARAM lp);
    void Accept(ServerSocket& server);
    std::shared_ptr<WinClient> FindClient(const ServerSocket* server, const WinClient* client) const;
    std::shared_ptr<WinClient> FindClient(const ServerSocket* server, SOCKET s) const;
    void Drop(const ServerSocket* server, WinClient* client);
    int Send(WinClient& client, const void* buf, int count);
};

namespace {

class WinClient : public ClientSocket {
public:
    WinClient(WinSockEngine::Impl& engine, ServerSocket& server, SOCKET s, std::wstring address)
        : engine_(engine), server_(server), socket_(s), address_(std::move(address)) {}
    ~WinClient() override { Shut(); }
    WinClient(const WinClient&) = delete;
    WinClient& operator=(const WinClient&) = delete;

    // The count of bytes waiting, clamped to INT_MAX. Returns 0 on a closed socket or a failed
    // query.
    int ReceiveLength() override {
        if (socket_ == INVALID_SOCKET) return 0;
        u_long waiting = 0;
        if (ioctlsocket(socket_, FIONREAD, &waiting) != 0) return 0;
        return waiting > static_cast<u_long>(INT_MAX) ? INT_MAX : static_cast<int>(waiting);
    }

    int ReceiveBuf(void* buf, int count) override {
        if (socket_ == INVALID_SOCKET || buf == nullptr || count <= 0) return 0;
        int got = recv(socket_, static_cast<char*>(buf), count, 0);
        // Would-block and failures read nothing; a broken connection reports itself by its close.
        return got == SOCKET_ERROR ? 0 : got;
    }

    int SendBuf(const void* buf, int count) override { return engine_.Send(*this, buf, count); }
    std::wstring RemoteAddress() override { return address_; }
    bool Connected() const override { return socket_ != INVALID_SOCKET; }

    SOCKET Handle() const { return socket_; }
    ServerSocket& Server() const { return server_; }
    // Can be called repeatedly: after the first close the handle is INVALID_SOCKET and later calls
    // do nothing.
    void Shut() {
        if (socket_ == INVALID_SOCKET) return;
        closesocket(socket_);
        socket_ = INVALID_SOCKET;
    }

private:
    WinSockEngine::Impl& engine_;
    ServerSocket& server_;
    SOCKET socket_;
    std::wstring address_;
};

// Until EnsureReady stores the engine in GWLP_USERDATA, the pointer is null and socket messages
// are dropped.
LRESULT SocketMessage(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg >= kFirstSocketMessage && msg <= kLastSocketMessage) {
        auto* impl = reinterpret_cast<WinSockEngine::Impl*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
        if (impl) impl->OnSocketMessage(msg, wp, lp);
        return 0;
    }
    return DefWindowProcW(hwnd, msg, wp, lp);
}

LRESULT CALLBACK SocketWindowProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    return win::GuardedWindowProc(&SocketMessage, hwnd, msg, wp, lp);
}

}  // namespace

// CloseListener erases the entry it closes, so the loop ends. Winsock is cleaned up last, after
// every socket is closed.
WinSockEngine::Impl::~Impl() {
    while (!listeners.empty()) CloseListener(listeners.begin()->first);
    if (window) DestroyWindow(window);
    if (started) WSACleanup();
}

// Can be called repeatedly. Registering the class tolerates an existing one, such as from an
// earlier engine, and the window is message-only.
void WinSockEngine::Impl::EnsureReady() {
    if (!started) {
        WSADATA data;
        int result = WSAStartup(MAKEWORD(2, 2), &data);
        if (result != 0) RaiseSocketError(result, L"WSAStartup");
        started = true;
    }
    if (!window) {
        HINSTANCE instance = GetModuleHandleW(nullptr);
        WNDCLASSEXW wc{};
        wc.cbSize = sizeof(wc);
        wc.lpfnWndProc = SocketWindowProc;
        wc.hInstance = instance;
        wc.lpszClassName = kWindowClassName;
        if (!RegisterClassExW(&wc) && GetLastError() != ERROR_CLASS_ALREADY_EXISTS)
            RaiseSocketError(static_cast<int>(GetLastError()), L"RegisterClassEx");
        window = CreateWindowExW(0, kWindowClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, instance, nullptr);
        if (!window) RaiseSocketError(static_cast<int>(GetLastError()), L"CreateWindowEx");
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    }
}

UINT WinSockEngine::Impl::AllocateMessage() {
    // Tries each number at most once, starting at the cursor and wrapping from the top back to the
    // first. When all are taken, WSAEMFILE is raised.
    for (UINT tries = 0; tries <= kLastSocketMessage - kFirstSocketMessage; ++tries) {
        UINT candidate = nextMessage;
        nextMessage = nextMessage == kLastSocketMessage ? kFirstSocketMessage : nextMessage + 1;
        if (byMessage.count(candidate) == 0) return candidate;
    }
    RaiseSocketError(WSAEMFILE, L"WSAAsyncSelect");
}

// The listener is taken out of both maps before its sockets close. Its client objects are released
// when the local copy ends, so pointers from Connection become invalid.
void WinSockEngine::Impl::CloseListener(const ServerSocket* server) {
    auto it = listeners.find(server);
    if (it == listeners.end()) return;
    Listener listener = std::move(it->second);
    listeners.erase(it);
    byMessage.erase(listener.message);
    closesocket(listener.socket);
    for (const std::shared_ptr<WinClient>& c : listener.clients) c->Shut();
}

std::shared_ptr<WinClient> WinSockEngine::Impl::FindClient(const ServerSocket* server, const WinClient* client) const {
    auto it = listeners.find(server);
    if (it == listeners.end()) return nullptr;
    for (const std::shared_ptr<WinClient>& c : it->second.clients)
        if (c.get() == client) return c;
    return nullptr;
}

std::shared_ptr<WinClient> WinSockEngine::Impl::FindClient(const ServerSocket* server, SOCKET s) const {
    auto it = listeners.find(server);
    if (it == listeners.end()) return nullptr;
    for (const std::shared_ptr<WinClient>& c : it->second.clients)
        if (c->Handle() == s) return c;
    return nullptr;
}

// Removing the entry may free the client, so the caller must hold its own shared_ptr, as
// OnSocketMessage and Send do.
void WinSockEngine::Impl::Drop(const ServerSocket* server, WinClient* client) {
    auto it = listeners.find(server);
    if (it != listeners.end()) {
        auto& clients = it->second.clients;
        for (auto c = clients.begin(); c != clients.end(); ++c) {
            if (c->get() == client) {
                clients.erase(c);
                break;
            }
        }
    }
    client->Shut();
}

void WinSockEngine::Impl::Accept(ServerSocket& server) {
    auto it = listeners.find(&server);
    if (it == listeners.end()) return;
    sockaddr_in peer{};
    int length = sizeof(peer);
    SOCKET s = accept(it->second.socket, reinterpret_cast<sockaddr*>(&peer), &length);
    // A failed accept, for example one that would block, is silently ignored.
    if (s == INVALID_SOCKET) return;
    // The connection inherits the listener's notifications; selecting them again makes sure of
    // it. A read notification doubled by this is dropped as stale (nothing waiting).
    WSAAsyncSelect(s, window, it->second.message, FD_READ | FD_CLOSE);
    auto client = std::make_shared<WinClient>(*this, server, s, DottedAddress(peer));
    // The client is listed before DoAccept, so ConnectionCount already includes it inside the
    // handler.
    it->second.clients.push_back(client);
    RunEvent([&] { server.DoAccept(*client); });
}

void WinSockEngine::Impl::OnSocketMessage(UINT msg, WPARAM wp, LPARAM lp) {
    auto owner = byMessage.find(msg);
    // A number no longer in byMessage belongs to a closed listener, and its notice is ignored.
    if (owner == byMessage.end()) return;
    ServerSocket& server = *owner->second;
    auto listener = listeners.find(&server);
    if (listener == listeners.end()) return;
    SOCKET s = static_cast<SOCKET>(wp);
    int event = WSAGETSELECTEVENT(lp);
    int error = WSAGETSELECTERROR(lp);

    if (s == listener->second.socket) {
        if (event == FD_ACCEPT && error == 0) Accept(server);
        return;
    }
    std::shared_ptr<WinClient> client = FindClient(&server, s);
    // A socket that is not among the clients has already been dropped.
    if (!client) return;
    if (event == FD_READ) {
        if (error != 0)
            RunEvent([&] { server.DoError(*client, TErrorEvent::eeReceive, error); });
        else if (client->ReceiveLength() > 0)  // a notification whose data an earlier read took is stale
            RunEvent([&] { server.DoRead(*client); });
    } else if (event == FD_CLOSE) {
        if (error == 0) error = ErrorOfClosedConnection(s);
        if (error != 0)
            RunEvent([&] { server.DoError(*client, TErrorEvent::eeDisconnect, error); });
        else
            RunEvent([&] { server.DoDisconnect(*client); });
        // Dropped only after the handlers have run, so they still see the connection listed and
        // connected.
        Drop(&server, client.get());
    }
}

// Returns the number of bytes sent, which may be fewer than count. On a hard error, onClientError
// is called directly, the connection is dropped, and DoDisconnect follows unless the handler had
// already closed it. The first exception from these is rethrown; otherwise an ESocketError is
// raised.
int WinSockEngine::Impl::Send(WinClient& client, const void* buf, int count) {
    if (!client.Connected() || buf == nullptr || count <= 0) return 0;
    int sent = send(client.Handle(), static_cast<const char*>(buf), count, 0);
    if (sent != SOCKET_ERROR) return sent;
    int code = WSAGetLastError();
    // A full send buffer (a client that does not read) loses this send; a connection that is
    // gone sends nothing. Neither is an error.
    if (code == WSAEWOULDBLOCK || code == WSAENOTCONN) return 0;

    ServerSocket& server = client.Server();
    // Keeps the client alive across Drop, which may remove its last owner.
    std::shared_ptr<WinClient> keep = FindClient(&server, &client);
    std::exception_ptr handlerError;
    try {
        if (server.onClientError) server.onClientError(client, TErrorEvent::eeSend, code);
    } catch (...) {
        handlerError = std::current_exception();
    }
    bool wasOpen = client.Connected();
    Drop(&server, &client);
    if (wasOpen) {
        try {
            server.DoDisconnect(client);
        } catch (...) {
            if (!handlerError) handlerError = std::current_exception();
        }
    }
    if (handlerError) std::rethrow_exception(handlerError);
    if (code != 0) RaiseSocketError(code, L"send");
    return 0;
}

WinSockEngine::WinSockEngine() : impl_(std::make_unique<Impl>()) {}

WinSockEngine::~WinSockEngine() = default;

void WinSockEngine::Open(ServerSocket& server) {
    Impl& d = *impl_;
    d.EnsureReady();
    // Reopening a server first closes its old listener and that listener's connections.
    d.CloseListener(&server);
    int port = server.Port();
    if (port < 0 || port > 65535) RaiseSocketError(WSAEINVAL, L"bind");

    SOCKET s = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    if (s == INVALID_SOCKET) RaiseSocketError(WSAGetLastError(), L"socket");
    // Closes the new socket before raising, so a failed bind or listen leaves nothing open.
    auto fail = [s](const wchar_t* api) {
        int code = WSAGetLastError();
        closesocket(s);
        RaiseSocketError(code, api);
    };
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_ANY);
    address.sin_port = htons(static_cast<u_short>(port));
    if (bind(s, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == SOCKET_ERROR) fail(L"bind");
    if (listen(s, SOMAXCONN) == SOCKET_ERROR) fail(L"listen");
    UINT message = d.AllocateMessage();
    if (WSAAsyncSelect(s, d.window, message, FD_ACCEPT | FD_READ | FD_CLOSE) == SOCKET_ERROR) fail(L"WSAAsyncSelect");

    // The maps are filled last, so a failure leaves the server without a listener. Notices posted
    // meanwhile wait in the queue until the message loop runs.
    Impl::Listener& listener = d.listeners[&server];
    listener.socket = s;
    listener.message = message;
    d.byMessage[message] = &server;
}

void WinSockEngine::Close(ServerSocket& server) {
    impl_->CloseListener(&server);
}

int WinSockEngine::ConnectionCount(const ServerSocket& server) const {
    auto it = impl_->listeners.find(&server);
    return it == impl_->listeners.end() ? 0 : static_cast<int>(it->second.clients.size());
}

// Index is in accept order. Returns null for an unopened server or an index out of range.
ClientSocket* WinSockEngine::Connection(const ServerSocket& server, int index) const {
    auto it = impl_->listeners.find(&server);
    if (it == impl_->listeners.end() || index < 0 || index >= static_cast<int>(it->second.clients.size()))
        return nullptr;
    return it->second.clients[static_cast<size_t>(index)].get();
}

// The engine is static, so repeated calls install the same engine, which lives until the program
// ends.
void InstallWinSockEngine() {
    static WinSockEngine engine;
    SetSocketEngine(&engine);
}

}  // namespace tk
