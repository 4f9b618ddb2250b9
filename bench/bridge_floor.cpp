// The benchmark's floor for the goto and the position reports: the work Corvane.exe does on its
// slew port, without the program around it. Same toolchain and build; one thread with a
// message-only window whose message loop gets the port's notifications by WSAAsyncSelect, as the
// program's socket engine does. A goto packet is read, checked and decoded with the program's own
// packet and angle code, then the driver reads a goto makes in the program come in its order (each
// name looked up per call), then SlewToCoordinatesAsync. A 500 ms SetTimer on the same window
// reads the mount's position with the program's driver reads and sends one report to the client.
// No controls, status texts, beeps, message boxes or settings.
//
// Usage: corvane_bridge_floor.exe --port N. The driver is the simulated mount; its settings and
// call log come from the environment, as for Corvane.exe. The benchmark ends the process.
#include <winsock2.h>
#include <windows.h>

#include <cwchar>
#include <string>

#include "LateBound.h"
#include "bridge/Astro.h"
#include "bridge/Packets.h"

namespace {

constexpr UINT kSocketMessage = WM_APP + 1;
constexpr UINT_PTR kPollTimer = 1;
constexpr UINT kPollMs = 500;
constexpr const wchar_t* kDriverProgId = L"Corvane.SimTelescope";

IDispatch* gDriver = nullptr;
SOCKET gListener = INVALID_SOCKET;
SOCKET gClient = INVALID_SOCKET;

// The program asks the driver whether it is connected before each of its driver calls.
bool Connected() {
    return bench::ReadBool(gDriver, L"Connected");
}

bool GuardedBool(const wchar_t* name) {
    return Connected() && bench::ReadBool(gDriver, name);
}

double GuardedDouble(const wchar_t* name) {
    return Connected() ? bench::ReadDouble(gDriver, name) : 0.0;
}

// Tracking on before the goto is decoded: read, switched on when off and allowed, read again.
bool EnableTracking() {
    if (!GuardedBool(L"Tracking") && GuardedBool(L"CanSetTracking")) bench::WriteBool(gDriver, L"Tracking", true);
    return GuardedBool(L"Tracking");
}

void Goto(const std::string& data) {
    if (!Connected()) return;
    if (!GuardedBool(L"CanSlewAsync")) return;
    if (GuardedBool(L"Slewing")) return;
    if (data.size() != sizeof(TPacketFromStellarium)) return;
    const TPacketFromStellarium packet = PacketFromStellariumBytes(data);
    if (packet.PacketType != 0 || !EnableTracking()) return;
    const double ra = PacketRAToHours(packet.RA);
    const std::string raText = HoursToString(ra, cfLong);
    const double dec = PacketDecToDegrees(packet.Dec);
    const std::string decText = DegreesToString(dec, cfLong);
    if (Connected()) bench::CallWithCoordinates(gDriver, L"SlewToCoordinatesAsync", ra, dec);
}

void Report() {
    if (gClient == INVALID_SOCKET || !Connected()) return;
    const double dec = GuardedDouble(L"Declination");
    const double ra = GuardedDouble(L"RightAscension");
    const std::string bytes = PacketToStellariumBytes(EncodePositionReport(dec, ra));
    send(gClient, bytes.data(), static_cast<int>(bytes.size()), 0);
}

void OnSocket(SOCKET s, int event) {
    if (s == gListener && event == FD_ACCEPT) {
        SOCKET c = accept(gListener, nullptr, nullptr);
        if (c == INVALID_SOCKET) return;
        if (gClient != INVALID_SOCKET) closesocket(gClient);
        gClient = c;
        return;
    }
    if (s != gClient) return;  // a notification for a connection closed since
    if (event == FD_READ) {
        u_long waiting = 0;
        if (ioctlsocket(s, FIONREAD, &waiting) != 0 || waiting == 0) return;
        std::string data(waiting, '\0');
        const int got = recv(s, &data[0], static_cast<int>(data.size()), 0);
        if (got <= 0) return;
        data.resize(static_cast<size_t>(got));
        Goto(data);
    } else if (event == FD_CLOSE) {
        closesocket(gClient);
        gClient = INVALID_SOCKET;
    }
}

LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    try {
        if (message == kSocketMessage) {
            OnSocket(static_cast<SOCKET>(wParam), WSAGETSELECTEVENT(lParam));
            return 0;
        }
        if (message == WM_TIMER && wParam == kPollTimer) {
            Report();
            return 0;
        }
    } catch (...) {
        // A value the program's code refuses is dropped here as the program drops it.
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

bool Listen(HWND window, int port) {
    gListener = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_ANY);
    address.sin_port = htons(static_cast<u_short>(port));
    return gListener != INVALID_SOCKET &&
           bind(gListener, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0 &&
           listen(gListener, SOMAXCONN) == 0 &&
           WSAAsyncSelect(gListener, window, kSocketMessage, FD_ACCEPT | FD_READ | FD_CLOSE) == 0;
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR commandLine, int) {
    const wchar_t* portArgument = std::wcsstr(commandLine, L"--port ");
    const int port = portArgument ? static_cast<int>(std::wcstol(portArgument + 7, nullptr, 10)) : 0;
    WSADATA wsa;
    if (port <= 0 || WSAStartup(MAKEWORD(2, 2), &wsa) != 0) return 2;
    if (FAILED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))) return 3;
    gDriver = bench::ConnectDriver(kDriverProgId);
    if (!gDriver) return 4;

    WNDCLASSW wc{};
    wc.lpfnWndProc = WindowProc;
    wc.hInstance = instance;
    wc.lpszClassName = L"CorvaneBridgeFloor";
    RegisterClassW(&wc);
    HWND window = CreateWindowExW(0, wc.lpszClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, instance, nullptr);
    if (!window || !Listen(window, port)) return 5;
    SetTimer(window, kPollTimer, kPollMs, nullptr);

    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    return 0;
}
