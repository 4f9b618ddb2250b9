#pragma once
// An in-memory socket engine: listeners open and close without a network, and a test makes the
// socket events happen (a client connects, data arrives, a client leaves, an error) and sees what
// was sent. Events are delivered as the Windows engine delivers them, through
// tk::Application::RunHandler, so an exception that escapes a handler reaches the test unless an
// application-wide handler is installed. Install it for a scope with ScopedSocketEngine.
#include <algorithm>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "support/Scoped.h"
#include "toolkit/Exceptions.h"
#include "toolkit/Form.h"
#include "toolkit/ServerSocket.h"

namespace support {

class FakeSocketEngine;

class FakeClient : public tk::ClientSocket {
public:
    FakeClient(FakeSocketEngine& engine, tk::ServerSocket& server, std::wstring address)
        : engine_(engine), server_(server), address_(std::move(address)) {}

    int ReceiveLength() override { return connected_ ? static_cast<int>(incoming.size()) : 0; }
    int ReceiveBuf(void* buf, int count) override {
        ++receiveCalls;
        if (!connected_ || count <= 0) return 0;
        size_t n = std::min(static_cast<size_t>(count), incoming.size());
        if (n) std::memcpy(buf, incoming.data(), n);
        incoming.erase(0, n);
        return static_cast<int>(n);
    }
    int SendBuf(const void* buf, int count) override;
    std::wstring RemoteAddress() override { return address_; }
    bool Connected() const override { return connected_; }

    tk::ServerSocket& Server() const { return server_; }
    void Drop() { connected_ = false; }

    std::string incoming;            // bytes waiting to be read
    std::vector<std::string> sends;  // one entry per SendBuf that sent
    int receiveCalls = 0;
    bool wouldBlock = false;  // the client does not read: every send would block
    int sendError = 0;        // any other send failure, with this Winsock code

private:
    FakeSocketEngine& engine_;
    tk::ServerSocket& server_;
    std::wstring address_;
    bool connected_ = true;
};

class FakeSocketEngine : public tk::SocketEngine {
public:
    FakeSocketEngine() = default;
    FakeSocketEngine(const FakeSocketEngine&) = delete;
    FakeSocketEngine& operator=(const FakeSocketEngine&) = delete;

    // Ports held by some other program: opening them fails as binding a taken port does.
    std::set<int> portsTaken;
    // Whether a listener that is open here holds its port, so that a second open on it fails as
    // well. Tests that swap engines under open listeners turn it off: what they left open here
    // is never closed here.
    bool listenersHoldPorts = true;
    // "open <name> <port>" and "close <name>" in the order they happened.
    std::vector<std::wstring> log;
    // "<name>:<port>" for each open, for tests that look only at what was opened.
    std::vector<std::wstring> opened;

    void Open(tk::ServerSocket& s) override {
        bool taken = portsTaken.count(s.Port()) > 0;
        if (listenersHoldPorts)
            for (const auto& l : listeners_) taken = taken || l.second.port == s.Port();
        if (taken)
            throw ESocketError(L"Windows socket error: Address already in use (10048), on API 'bind'");
        listeners_[&s].port = s.Port();
        log.push_back(L"open " + s.Name() + L" " + std::to_wstring(s.Port()));
        opened.push_back(s.Name() + L":" + std::to_wstring(s.Port()));
    }
    void Close(tk::ServerSocket& s) override {
        auto it = listeners_.find(&s);
        if (it == listeners_.end()) return;
        for (auto& c : it->second.clients) c->Drop();
        listeners_.erase(it);
        log.push_back(L"close " + s.Name());
    }
    int ConnectionCount(const tk::ServerSocket& s) const override {
        auto it = listeners_.find(&s);
        return it == listeners_.end() ? 0 : static_cast<int>(it->second.clients.size());
    }
    tk::ClientSocket* Connection(const tk::ServerSocket& s, int index) const override {
        auto it = listeners_.find(&s);
        if (it == listeners_.end() || index < 0 || index >= static_cast<int>(it->second.clients.size()))
            return nullptr;
        return it->second.clients[static_cast<size_t>(index)].get();
    }
    bool Listening(const tk::ServerSocket& s) const { return listeners_.count(&s) > 0; }

    // A client connects: the accept event.
    std::shared_ptr<FakeClient> Accept(tk::ServerSocket& s, const std::wstring& address = L"127.0.0.1") {
        auto client = std::make_shared<FakeClient>(*this, s, address);
        ListenerOf(s).push_back(client);
        Deliver([&] { s.DoAccept(*client); });
        return client;
    }
    // Bytes arrive on the connection: one read event for all of them.
    void Receive(FakeClient& c, const std::string& bytes) {
        c.incoming += bytes;
        Deliver([&] { c.Server().DoRead(c); });
    }
    // The client closes in order: the disconnect event, then the connection is gone.
    void Disconnect(FakeClient& c) {
        auto keep = Find(c);
        Deliver([&] { c.Server().DoDisconnect(c); });
        Remove(c);
    }
    // An error event on the connection; after a close that failed (eeDisconnect) it is gone.
    void Error(FakeClient& c, tk::TErrorEvent kind, int code) {
        auto keep = Find(c);
        Deliver([&] { c.Server().DoError(c, kind, code); });
        if (kind == tk::TErrorEvent::eeDisconnect) Remove(c);
    }

    // A send that failed for another reason than a full buffer: the error event, the connection
    // closed (with its disconnect event), then the error raised if its code is still set.
    int FailSend(FakeClient& c) {
        int code = c.sendError;
        tk::ServerSocket& s = c.Server();
        auto keep = Find(c);
        if (s.onClientError) s.onClientError(c, tk::TErrorEvent::eeSend, code);
        bool wasOpen = c.Connected();
        Remove(c);
        if (wasOpen) s.DoDisconnect(c);
        if (code != 0)
            throw ESocketError(L"Windows socket error: Connection reset by peer (" + std::to_wstring(code) +
                               L"), on API 'send'");
        return 0;
    }

private:
    static void Deliver(const std::function<void()>& event) { tk::Application::Instance().RunHandler(nullptr, event); }

    std::vector<std::shared_ptr<FakeClient>>& ListenerOf(tk::ServerSocket& s) {
        auto it = listeners_.find(&s);
        if (it == listeners_.end()) throw std::logic_error("the server socket is not listening");
        return it->second.clients;
    }
    std::shared_ptr<FakeClient> Find(FakeClient& c) {
        auto it = listeners_.find(&c.Server());
        if (it == listeners_.end()) return nullptr;
        for (auto& p : it->second.clients)
            if (p.get() == &c) return p;
        return nullptr;
    }
    void Remove(FakeClient& c) {
        c.Drop();
        auto it = listeners_.find(&c.Server());
        if (it == listeners_.end()) return;
        auto& v = it->second.clients;
        v.erase(std::remove_if(v.begin(), v.end(), [&](const auto& p) { return p.get() == &c; }), v.end());
    }

    // A listener's port is kept as it was opened: the socket may be gone by the time another opens.
    struct Listener {
        int port = 0;
        std::vector<std::shared_ptr<FakeClient>> clients;
    };
    std::map<const tk::ServerSocket*, Listener> listeners_;
};

inline int FakeClient::SendBuf(const void* buf, int count) {
    if (!connected_ || count <= 0 || wouldBlock) return 0;
    if (sendError) return engine_.FailSend(*this);
    sends.emplace_back(static_cast<const char*>(buf), static_cast<size_t>(count));
    return count;
}

using ScopedSocketEngine = ScopedInstall<tk::SocketEngine, &tk::SetSocketEngine>;

}  // namespace support
