/*
 * Measures the machine's own limits that the benchmark compares the program against, each on its
 * own: a loopback TCP echo inside this process, bare late-bound slews into the simulated mount,
 * the start and exit of an empty process, and the memory of a separate window program. It also
 * provides the two CPU clocks that turns read, one from Windows process times and one from the
 * Linux stat file of the process that runs a given program. The measuring functions share no
 * state. A LinuxCpuClock looks its process up only once, when it is built, so it must be built
 * after that process has started.
 */
#include "MachineFloors.h"

#include <psapi.h>

#include <cwctype>

#include "LateBound.h"
#include "wingui/e2e/CorvaneRun.h"

namespace bench {

using namespace e2e;

namespace {

// recv may return fewer bytes than asked for, so this loops until count bytes have arrived; 0 (the
// peer closed) or a negative value (an error) ends it with false.
bool ReceiveExactly(SOCKET s, char* buf, int count) {
    for (int got = 0; got < count;) {
        int n = recv(s, buf + got, count - got, 0);
        if (n <= 0) return false;
        got += n;
    }
    return true;
}

// FILETIME counts 100-nanosecond units, 1e7 per second: 15,000,000 gives 1.5 s.
double FileTimeSeconds(const FILETIME& f) {
    ULARGE_INTEGER u;
    u.LowPart = f.dwLowDateTime;
    u.HighPart = f.dwHighDateTime;
    return u.QuadPart / 1e7;
}

// utime + stime and the start time, in clock ticks of 1/100 s.
bool ReadStat(const std::wstring& path, unsigned long long& cpu, unsigned long long& started) {
    const std::string stat = ReadWholeFile(path);
    // The command name sits in parentheses and may itself hold spaces or parentheses, so the
    // fields are found after the last ')'; close + 2 skips it and the space after it.
    const size_t close = stat.rfind(')');
    if (close == std::string::npos || close + 2 > stat.size()) return false;
    unsigned long long utime = 0, stime = 0;
    // After the command's closing parenthesis: state (field 3) ... utime (14), stime (15), ...
    // starttime (22).
    if (std::sscanf(stat.c_str() + close + 2,
                    "%*c %*d %*d %*d %*d %*d %*u %*u %*u %*u %*u %llu %llu %*d %*d %*d %*d %*d %*d %llu", &utime,
                    &stime, &started) != 3)
        return false;
    cpu = utime + stime;
    return true;
}

}  // namespace

LoopbackFloor MeasureLoopback(int rounds) {
    support::StartWinsockOnce();
    LoopbackFloor floor;
    SOCKET listener = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    int len = sizeof a;
    // Port 0 from the zeroed address lets the system pick a free port; getsockname writes that
    // port back into a, which connect then uses.
    if (bind(listener, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || listen(listener, 1) != 0 ||
        getsockname(listener, reinterpret_cast<sockaddr*>(&a), &len) != 0) {
        closesocket(listener);
        return floor;
    }
    std::vector<long long> arrived(static_cast<size_t>(rounds), 0);
    // The echo thread stamps each arrival with the same clock the sender uses, so arrival minus
    // send time is a one-way figure; arrived is filled by index and read only after join.
    std::thread echo([&] {
        SOCKET s = accept(listener, nullptr, nullptr);
        BOOL noDelay = TRUE;
        // Nagle's algorithm is off on both ends, so each 20-byte packet goes out at once rather
        // than waiting for the previous one's acknowledgement.
        setsockopt(s, IPPROTO_TCP, TCP_NODELAY, reinterpret_cast<const char*>(&noDelay), sizeof noDelay);
        char buf[20];
        for (int i = 0; i < rounds && ReceiveExactly(s, buf, 20); ++i) {
            arrived[static_cast<size_t>(i)] = NowMicroseconds();
            send(s, buf, 20, 0);
        }
        closesocket(s);
    });
    SOCKET c = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    std::vector<long long> sent;
    std::vector<double> roundTrips;
    if (connect(c, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0) {
        BOOL noDelay = TRUE;
        setsockopt(c, IPPROTO_TCP, TCP_NODELAY, reinterpret_cast<const char*>(&noDelay), sizeof noDelay);
        const std::string packet = GotoPacket(1.0, 1.0);
        char buf[20];
        for (int i = 0; i < rounds; ++i) {
            const long long t0 = NowMicroseconds();
            if (send(c, packet.data(), 20, 0) != 20 || !ReceiveExactly(c, buf, 20)) break;
            // A round is kept only after its echo has come back, so every sent[i] has a matching
            // arrived[i].
            sent.push_back(t0);
            roundTrips.push_back(static_cast<double>(NowMicroseconds() - t0));
        }
    }
    // Closing the client before join makes the echo thread's recv return 0 when fewer than rounds
    // packets were sent, which ends that thread.
    closesocket(c);
    echo.join();
    closesocket(listener);
    std::vector<double> oneWay;
    for (size_t i = 0; i < sent.size(); ++i) oneWay.push_back(static_cast<double>(arrived[i] - sent[i]));
    floor.oneWayUs = Summarize(oneWay);
    floor.roundTripUs = Summarize(roundTrips);
    return floor;
}

Stats MeasureDriverCall(int calls, std::wstring& error) {
    const std::wstring log = TempFileName(L"corvane-bench-call");
    // Set before the driver is created and removed afterwards, so the mount logs its calls with
    // time stamps to a temporary file and slews for one millisecond, as in the program's run.
    SetEnvironmentVariableW(L"CORVANE_SIM_LOG", log.c_str());
    SetEnvironmentVariableW(L"CORVANE_SIM_LOG_TIME", L"1");
    SetEnvironmentVariableW(L"CORVANE_SIM_SLEW_MS", L"1");
    std::vector<double> times;
    CoInitialize(nullptr);
    if (IDispatch* d = ConnectDriver(L"Corvane.SimTelescope")) {
        for (int i = 0; i < calls; ++i) {
            // The targets vary from call to call: ra steps through 0.0 to 23.9 hours and dec
            // through -60 to 59 degrees; i = 250 gives ra 1.0 and dec -50.
            const double ra = (i % 240) * 0.1, dec = (i % 120) - 60.0;
            const long long t0 = NowMicroseconds();
            if (FAILED(CallWithCoordinates(d, L"SlewToCoordinatesAsync", ra, dec))) {
                error = L"SlewToCoordinatesAsync failed";
                break;
            }
            // Each figure covers the whole late-bound call, name lookup included; times taken
            // before a failure are still summarized.
            times.push_back(static_cast<double>(NowMicroseconds() - t0));
        }
        WriteBool(d, L"Connected", false);
        d->Release();
    } else {
        error = L"the simulated mount is not registered or did not connect";
    }
    CoUninitialize();
    for (const wchar_t* name : {L"CORVANE_SIM_LOG", L"CORVANE_SIM_LOG_TIME", L"CORVANE_SIM_SLEW_MS"})
        SetEnvironmentVariableW(name, nullptr);
    DeleteFileW(log.c_str());
    return Summarize(times);
}

double MeasureEmptyProcessMs() {
    wchar_t self[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, self, MAX_PATH);
    std::wstring cmd = L"\"" + std::wstring(self) + L"\" --noop";
    STARTUPINFOW si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    const long long t0 = NowMicroseconds();
    if (!CreateProcessW(nullptr, &cmd[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi)) return -1;
    // The figure runs from before CreateProcessW to the child's exit, or to the end of the
    // 60-second wait if it has not exited by then; -1 means the child could not be started.
    WaitForSingleObject(pi.hProcess, 60000);
    const double ms = (NowMicroseconds() - t0) / 1000.0;
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
    return ms;
}

MemoryFigures MemoryOf(HANDLE process) {
    MemoryFigures m;
    PROCESS_MEMORY_COUNTERS counters{};
    counters.cb = sizeof counters;
    if (GetProcessMemoryInfo(process, &counters, sizeof counters)) {
        m.known = true;
        // Bytes to megabytes of 1,048,576 bytes: 52,428,800 gives 50.0.
        m.workingSetMb = counters.WorkingSetSize / 1048576.0;
        m.peakMb = counters.PeakWorkingSetSize / 1048576.0;
    }
    return m;
}

std::string MemoryText(const MemoryFigures& m) {
    return m.known ? Fmt("%.1f / %.1f MB", m.workingSetMb, m.peakMb) : "unknown";
}

MemoryFigures MeasureFloorWindow(bool bare) {
    std::wstring cmd = L"\"" + BuildDir() + L"\\corvane_floor.exe\"" + (bare ? L" --bare" : L"");
    STARTUPINFOW si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    if (!CreateProcessW(nullptr, &cmd[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi)) return {};
    const DWORD pid = pi.dwProcessId;
    MemoryFigures m;
    if (WaitUntil([&] { return !TopLevelWindows(pid, L"Corvane floor").empty(); }, 30000, 50)) {
        // A window that has appeared may still be loading, so memory is read three seconds later;
        // if no window appears in time, the figures stay unknown. The process is ended in both
        // cases.
        Sleep(3000);
        m = MemoryOf(pi.hProcess);
    }
    TerminateProcess(pi.hProcess, 0);
    WaitForSingleObject(pi.hProcess, 10000);
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
    return m;
}

bool CpuSeconds(HANDLE process, double& seconds) {
    FILETIME created, exited, kernel, user;
    if (!GetProcessTimes(process, &created, &exited, &kernel, &user)) return false;
    seconds = FileTimeSeconds(kernel) + FileTimeSeconds(user);
    return true;
}

LinuxCpuClock::LinuxCpuClock(const std::wstring& program) {
    // Each wide character is narrowed on its own, so the comparison holds only for paths made of
    // plain ASCII characters.
    const std::string path(program.begin(), program.end());
    WIN32_FIND_DATAW fd;
    // Under Wine, drive Z: reaches the Linux root, so this lists /proc, where numeric entries are
    // processes; if the listing fails, stat_ stays empty and Seconds returns false.
    HANDLE find = FindFirstFileW(L"Z:\\proc\\*", &fd);
    if (find == INVALID_HANDLE_VALUE) return;
    unsigned long long youngest = 0;
    do {
        if (!std::iswdigit(fd.cFileName[0])) continue;
        const std::wstring dir = std::wstring(L"Z:\\proc\\") + fd.cFileName;
        // Its arguments follow the path, each after a null.
        if (std::string(ReadWholeFile(dir + L"\\cmdline").c_str()) != path) continue;
        unsigned long long started = 0, cpu = 0;
        // Among all the matches, the latest start time wins, and ties go to the entry listed
        // later.
        if (ReadStat(dir + L"\\stat", cpu, started) && started >= youngest) {
            youngest = started;
            stat_ = dir + L"\\stat";
        }
    } while (FindNextFileW(find, &fd));
    FindClose(find);
}

bool LinuxCpuClock::Seconds(double& seconds) const {
    unsigned long long cpu = 0, started = 0;
    if (stat_.empty() || !ReadStat(stat_, cpu, started)) return false;
    // Clock ticks of 1/100 s: 250 ticks give 2.5 s.
    seconds = cpu / 100.0;
    return true;
}

}  // namespace bench
