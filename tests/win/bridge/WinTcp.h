#pragma once
// Real TCP on 127.0.0.1 for the Windows tests: a plain blocking client, as Stellarium's plug-in is
// one, a free port, and pumping this thread's messages while waiting for socket notifications.
#include <winsock2.h>
#include <windows.h>

#include <algorithm>
#include <functional>
#include <string>

namespace wintcp {

inline bool PumpUntil(const std::function<bool()>& done, DWORD timeoutMs = 5000) {
    DWORD start = GetTickCount();
    for (;;) {
        MSG m;
        while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&m);
            DispatchMessageW(&m);
        }
        if (done()) return true;
        if (GetTickCount() - start > timeoutMs) return false;
        Sleep(1);
    }
}

inline void PumpFor(DWORD ms) {
    PumpUntil([] { return false; }, ms);
}

// A port that nothing listens on, from the system's ephemeral range.
inline int FreePort() {
    SOCKET s = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(s, reinterpret_cast<sockaddr*>(&a), sizeof(a));
    int len = sizeof(a);
    getsockname(s, reinterpret_cast<sockaddr*>(&a), &len);
    closesocket(s);
    return ntohs(a.sin_port);
}

class Client {
public:
    explicit Client(int port) {
        s_ = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        a.sin_port = htons(static_cast<u_short>(port));
        connected_ = connect(s_, reinterpret_cast<sockaddr*>(&a), sizeof(a)) == 0;
        DWORD timeout = 2000;
        setsockopt(s_, SOL_SOCKET, SO_RCVTIMEO, reinterpret_cast<const char*>(&timeout), sizeof(timeout));
    }
    ~Client() { Close(); }
    Client(const Client&) = delete;
    Client& operator=(const Client&) = delete;

    bool connected() const { return connected_; }
    void Send(const std::string& bytes) {
        size_t done = 0;
        while (done < bytes.size()) {
            int n = send(s_, bytes.data() + done, static_cast<int>(bytes.size() - done), 0);
            if (n <= 0) return;
            done += static_cast<size_t>(n);
        }
    }
    // What recv returns: > 0 data, 0 orderly end, < 0 error or time-out.
    int Receive() {
        char buf[256];
        return recv(s_, buf, sizeof(buf), 0);
    }
    // Up to `count` bytes, waiting at most the receive time-out for them.
    std::string ReceiveBytes(size_t count) {
        std::string got;
        while (got.size() < count) {
            char buf[256];
            int n = recv(s_, buf, static_cast<int>(std::min<size_t>(sizeof(buf), count - got.size())), 0);
            if (n <= 0) break;
            got.append(buf, static_cast<size_t>(n));
        }
        return got;
    }
    void Close() {
        if (s_ != INVALID_SOCKET) closesocket(s_);
        s_ = INVALID_SOCKET;
    }
    // Closing with a zero linger time resets the connection.
    void Reset() {
        linger l{1, 0};
        setsockopt(s_, SOL_SOCKET, SO_LINGER, reinterpret_cast<const char*>(&l), sizeof(l));
        Close();
    }

private:
    SOCKET s_ = INVALID_SOCKET;
    bool connected_ = false;
};

}  // namespace wintcp
