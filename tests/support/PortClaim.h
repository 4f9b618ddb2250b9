#pragma once
// TCP ports that a test's programs listen on, claimed across every run of the tests on this machine
// (header only, Windows).
//
// Several runs of the tests may share one network: two clones, two users or two CI jobs on one
// host. Their programs must never take each other's ports, and the ports the program accepts are
// few (10000..10100). A run claims a port before its programs take it: it listens on the port's
// marker, kPortMarkerOffset above the port, for as long as it uses the port, and it takes the port
// only when nothing listens on the port either. Only one process at a time can listen on a marker,
// and the marker goes with the process that holds it, also when it is killed; so no two runs ever
// take the same port, and a port stays claimed between one program's end and the next one's start.
//
// Under Wine every socket may share its address until it listens (Wine asks the system for that
// to give Windows' rules): a bind alone proves nothing, so both the marker and the test of a port
// listen.
#include <winsock2.h>
#include <windows.h>

#include <algorithm>
#include <vector>

namespace support {

constexpr int kPortMarkerOffset = 1000;

inline void StartWinsockOnce() {
    static const bool started = [] {
        WSADATA data;
        return WSAStartup(MAKEWORD(2, 2), &data) == 0;
    }();
    (void)started;
}

// An IPv4 address: host (INADDR_ANY, INADDR_LOOPBACK) and port in this machine's byte order.
inline sockaddr_in Ipv4Address(u_long host, int port) {
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<u_short>(port));
    a.sin_addr.s_addr = htonl(host);
    return a;
}

// A socket listening on the port (on every interface when wide, else on loopback alone), or
// INVALID_SOCKET when something listens there already.
inline SOCKET ListenOn(int port, bool wide) {
    StartWinsockOnce();
    SOCKET s = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    if (s == INVALID_SOCKET) return s;
    const sockaddr_in a = Ipv4Address(wide ? INADDR_ANY : INADDR_LOOPBACK, port);
    if (bind(s, reinterpret_cast<const sockaddr*>(&a), sizeof a) != 0 || listen(s, 1) != 0) {
        closesocket(s);
        return INVALID_SOCKET;
    }
    return s;
}

// True when a program could listen on the port on every interface, as the program does.
inline bool PortFree(int port) {
    const SOCKET s = ListenOn(port, true);
    if (s == INVALID_SOCKET) return false;
    closesocket(s);
    return true;
}

class PortClaim {
public:
    PortClaim() = default;
    PortClaim(const PortClaim&) = delete;
    PortClaim& operator=(const PortClaim&) = delete;
    ~PortClaim() { Release(); }

    // Claims one port from each list of choices, the first of the list that no run holds and
    // nothing listens on; all of them or none (false).
    bool ClaimOneOfEach(const std::vector<std::vector<int>>& choices) {
        Release();
        for (const std::vector<int>& list : choices) {
            bool claimed = false;
            for (int port : list) {
                if (std::find(ports_.begin(), ports_.end(), port) != ports_.end()) continue;
                if ((claimed = TryClaim(port))) break;
            }
            if (!claimed) {
                Release();
                return false;
            }
        }
        return true;
    }

    // Claims exactly these ports, taking turns with other runs that hold one of them (and waiting
    // for another program that listens on one to end); false when they are not all free in time.
    bool ClaimWhenFree(const std::vector<int>& ports, DWORD timeoutMs) {
        std::vector<std::vector<int>> each;
        for (int port : ports) each.push_back({port});
        const ULONGLONG until = GetTickCount64() + timeoutMs;
        while (!ClaimOneOfEach(each)) {
            if (GetTickCount64() >= until) return false;
            Sleep(200);
        }
        return true;
    }

    void Release() {
        for (SOCKET s : markers_) closesocket(s);
        markers_.clear();
        ports_.clear();
    }

    // The ports claimed, in the order of the lists of choices.
    const std::vector<int>& Ports() const { return ports_; }

private:
    bool TryClaim(int port) {
        const SOCKET marker = ListenOn(port + kPortMarkerOffset, false);
        if (marker == INVALID_SOCKET) return false;
        if (!PortFree(port)) {
            closesocket(marker);
            return false;
        }
        markers_.push_back(marker);
        ports_.push_back(port);
        return true;
    }

    std::vector<SOCKET> markers_;
    std::vector<int> ports_;
};

// ---- the program's ports --------------------------------------------------------------------

// The ports a run of the program listens on.
struct ProgramPorts {
    int slew = 0, sync = 0, cancel = 0;
    std::vector<int> All() const { return {slew, sync, cancel}; }
};

// What a first start without settings listens on.
constexpr ProgramPorts kDefaultPorts{10001, 10003, 10005};
// How long a test waits for its turn with the defaults while another run's test holds them (one
// that needs them lasts well under a minute).
constexpr DWORD kDefaultPortsWaitMs = 180000;
// The ports the program accepts.
constexpr int kFirstProgramPort = 10000, kLastProgramPort = 10100;

// The ports of a test's programs, claimed for as long as the object lives.
class ClaimedPorts {
public:
    // Three ports of the program's range that are free for this run; the defaults are left to the
    // tests that need them. False when there are not three.
    bool ClaimAny() {
        const std::vector<int> defaults = kDefaultPorts.All();
        std::vector<int> range;
        for (int port = kFirstProgramPort; port <= kLastProgramPort; ++port)
            if (std::find(defaults.begin(), defaults.end(), port) == defaults.end()) range.push_back(port);
        return claim_.ClaimOneOfEach({range, range, range});
    }
    // Three free ports that end in these digits, as the update's port-key consistency check wants
    // them (each port ends in its command's key digit).
    bool ClaimEndingIn(int slewDigit, int syncDigit, int cancelDigit) {
        std::vector<std::vector<int>> choices;
        for (int digit : {slewDigit, syncDigit, cancelDigit}) {
            std::vector<int> ending;
            for (int port = kFirstProgramPort + digit; port <= kLastProgramPort; port += 10) ending.push_back(port);
            choices.push_back(ending);
        }
        return claim_.ClaimOneOfEach(choices);
    }
    // The default ports of a first start: runs beside each other take turns with them.
    bool ClaimDefaults(DWORD timeoutMs) { return claim_.ClaimWhenFree(kDefaultPorts.All(), timeoutMs); }

    ProgramPorts Ports() const {
        const std::vector<int>& p = claim_.Ports();
        return p.size() == 3 ? ProgramPorts{p[0], p[1], p[2]} : ProgramPorts{};
    }
    void Release() { claim_.Release(); }

private:
    PortClaim claim_;
};

}  // namespace support
