// Measures the real Corvane.exe with the simulated mount, each figure beside the floor this
// machine allows:
//   - goto -> driver latency: a client's send of a goto on the slew port to the moment the
//     simulator receives SlewToCoordinatesAsync (both stamped with QueryPerformanceCounter);
//     floor: a bare loopback send (one way) plus a bare call into the simulator;
//   - the position reports' interval against the poll interval over an idle minute; floor: a
//     bare 500 ms SetTimer in this process over the same minute;
//   - CPU of Corvane.exe while idle with the mount and a client connected;
//   - resident memory (working set and its peak); floor: a window program of the same toolchain
//     and build that loads the same system libraries and does nothing else (corvane_floor.exe),
//     and the same with an empty window alone;
//   - process start to the first listening port; floor: start to exit of a program that does
//     nothing.
// It prints; it never fails. Usage: corvane_bench.exe [--gotos N] [--idle-seconds S]
#include <objbase.h>
#include <oleauto.h>
#include <psapi.h>

#include <cstdio>
#include <cwchar>
#include <cwctype>

#include "wingui/e2e/CorvaneRun.h"

namespace {

using namespace e2e;

constexpr int kSlewPort = 10000;
constexpr double kPollMs = 500.0;

struct Stats {
    size_t n = 0;
    double median = 0, p99 = 0, mean = 0, max = 0;
};

Stats Summarize(std::vector<double> v) {
    Stats s;
    s.n = v.size();
    if (v.empty()) return s;
    std::sort(v.begin(), v.end());
    s.median = v[v.size() / 2];
    s.p99 = v[std::min(v.size() - 1, static_cast<size_t>(std::ceil(v.size() * 0.99)) - 1)];
    double sum = 0;
    for (double x : v) sum += x;
    s.mean = sum / v.size();
    s.max = v.back();
    return s;
}

void Line(const char* figure, const std::string& value, const std::string& floor, const std::string& target) {
    std::printf("  %-38s %-26s %-26s %s\n", figure, value.c_str(), floor.c_str(), target.c_str());
}

std::string Fmt(const char* format, double a) {
    char buf[128];
    std::snprintf(buf, sizeof buf, format, a);
    return buf;
}

std::string Fmt2(const char* format, double a, double b) {
    char buf[128];
    std::snprintf(buf, sizeof buf, format, a, b);
    return buf;
}

const char* Verdict(bool met) {
    return met ? "[met]" : "[NOT met]";
}

// ---- floors -------------------------------------------------------------------------------

struct LoopbackFloor {
    Stats oneWayUs, roundTripUs;
};

bool ReceiveExactly(SOCKET s, char* buf, int count) {
    for (int got = 0; got < count;) {
        int n = recv(s, buf + got, count - got, 0);
        if (n <= 0) return false;
        got += n;
    }
    return true;
}

// A 20-byte packet to a tiny echo server in this process and back, as the program's goto and
// report travel.
LoopbackFloor MeasureLoopback(int rounds) {
    StartWinsock();
    LoopbackFloor floor;
    SOCKET listener = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    int len = sizeof a;
    if (bind(listener, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || listen(listener, 1) != 0 ||
        getsockname(listener, reinterpret_cast<sockaddr*>(&a), &len) != 0) {
        closesocket(listener);
        return floor;
    }
    std::vector<long long> arrived(static_cast<size_t>(rounds), 0);
    std::thread echo([&] {
        SOCKET s = accept(listener, nullptr, nullptr);
        BOOL noDelay = TRUE;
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
            sent.push_back(t0);
            roundTrips.push_back(static_cast<double>(NowMicroseconds() - t0));
        }
    }
    closesocket(c);
    echo.join();
    closesocket(listener);
    std::vector<double> oneWay;
    for (size_t i = 0; i < sent.size(); ++i) oneWay.push_back(static_cast<double>(arrived[i] - sent[i]));
    floor.oneWayUs = Summarize(oneWay);
    floor.roundTripUs = Summarize(roundTrips);
    return floor;
}

HRESULT Invoke(IDispatch* d, const wchar_t* name, WORD flags, std::vector<VARIANT> argsReversed) {
    DISPID id = 0;
    LPOLESTR n = const_cast<LPOLESTR>(name);
    HRESULT hr = d->GetIDsOfNames(IID_NULL, &n, 1, LOCALE_USER_DEFAULT, &id);
    if (FAILED(hr)) return hr;
    DISPPARAMS params{};
    DISPID put = DISPID_PROPERTYPUT;
    params.cArgs = static_cast<UINT>(argsReversed.size());
    params.rgvarg = argsReversed.empty() ? nullptr : argsReversed.data();
    if (flags == DISPATCH_PROPERTYPUT) {
        params.cNamedArgs = 1;
        params.rgdispidNamedArgs = &put;
    }
    VARIANT result;
    VariantInit(&result);
    hr = d->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, flags, &params, &result, nullptr, nullptr);
    VariantClear(&result);
    return hr;
}

VARIANT Double(double v) {
    VARIANT r;
    VariantInit(&r);
    r.vt = VT_R8;
    r.dblVal = v;
    return r;
}

VARIANT Bool(bool v) {
    VARIANT r;
    VariantInit(&r);
    r.vt = VT_BOOL;
    r.boolVal = v ? VARIANT_TRUE : VARIANT_FALSE;
    return r;
}

// SlewToCoordinatesAsync straight into the simulator, late-bound as the program calls it
// (names looked up per call), with its call log written as in the program's run.
Stats MeasureSimulatorCall(int calls, std::wstring& error) {
    const std::wstring log = TempFileName(L"corvane-bench-floor");
    SetEnvironmentVariableW(L"CORVANE_SIM_LOG", log.c_str());
    SetEnvironmentVariableW(L"CORVANE_SIM_LOG_TIME", L"1");
    SetEnvironmentVariableW(L"CORVANE_SIM_SLEW_MS", L"1");
    std::vector<double> times;
    CoInitialize(nullptr);
    CLSID clsid;
    IDispatch* d = nullptr;
    if (FAILED(CLSIDFromProgID(L"Corvane.SimTelescope", &clsid)) ||
        FAILED(CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER | CLSCTX_LOCAL_SERVER, IID_IDispatch,
                                reinterpret_cast<void**>(&d)))) {
        error = L"the simulator is not registered";
    } else if (FAILED(Invoke(d, L"Connected", DISPATCH_PROPERTYPUT, {Bool(true)}))) {
        error = L"the simulator did not connect";
    } else {
        for (int i = 0; i < calls; ++i) {
            const double ra = (i % 240) * 0.1, dec = (i % 120) - 60.0;
            const long long t0 = NowMicroseconds();
            if (FAILED(Invoke(d, L"SlewToCoordinatesAsync", DISPATCH_METHOD, {Double(dec), Double(ra)}))) {
                error = L"SlewToCoordinatesAsync failed";
                break;
            }
            times.push_back(static_cast<double>(NowMicroseconds() - t0));
        }
        Invoke(d, L"Connected", DISPATCH_PROPERTYPUT, {Bool(false)});
    }
    if (d) d->Release();
    CoUninitialize();
    for (const wchar_t* name : {L"CORVANE_SIM_LOG", L"CORVANE_SIM_LOG_TIME", L"CORVANE_SIM_SLEW_MS"})
        SetEnvironmentVariableW(name, nullptr);
    DeleteFileW(log.c_str());
    return Summarize(times);
}

// Start to exit of this program doing nothing: what any process start costs here.
double MeasureEmptyProcessMs() {
    wchar_t self[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, self, MAX_PATH);
    std::wstring cmd = L"\"" + std::wstring(self) + L"\" --noop";
    STARTUPINFOW si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    const long long t0 = NowMicroseconds();
    if (!CreateProcessW(nullptr, &cmd[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi)) return -1;
    WaitForSingleObject(pi.hProcess, 60000);
    const double ms = (NowMicroseconds() - t0) / 1000.0;
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
    return ms;
}

struct MemoryFigures {
    bool known = false;
    double workingSetMb = 0, peakMb = 0;
};

MemoryFigures MemoryOf(HANDLE process) {
    MemoryFigures m;
    PROCESS_MEMORY_COUNTERS counters{};
    counters.cb = sizeof counters;
    if (GetProcessMemoryInfo(process, &counters, sizeof counters)) {
        m.known = true;
        m.workingSetMb = counters.WorkingSetSize / 1048576.0;
        m.peakMb = counters.PeakWorkingSetSize / 1048576.0;
    }
    return m;
}

// corvane_floor.exe (beside this program) once its window shows and has settled.
MemoryFigures MeasureFloorWindow(bool bare) {
    std::wstring cmd = L"\"" + BuildDir() + L"\\corvane_floor.exe\"" + (bare ? L" --bare" : L"");
    STARTUPINFOW si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    if (!CreateProcessW(nullptr, &cmd[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi)) return {};
    const DWORD pid = pi.dwProcessId;
    MemoryFigures m;
    if (WaitUntil([&] { return !TopLevelWindows(pid, L"Corvane floor").empty(); }, 30000, 50)) {
        Sleep(3000);
        m = MemoryOf(pi.hProcess);
    }
    TerminateProcess(pi.hProcess, 0);
    WaitForSingleObject(pi.hProcess, 10000);
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
    return m;
}

std::string MemoryText(const MemoryFigures& m) {
    return m.known ? Fmt2("%.1f MB / %.1f MB", m.workingSetMb, m.peakMb) : "unknown";
}

// A bare SetTimer at the poll interval on a thread of this process, ticking while the program
// is measured: the timer jitter this machine and Wine allow.
class TimerFloor {
public:
    void Start() {
        thread_ = std::thread([this] {
            MSG msg;
            PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE);
            threadId_ = GetCurrentThreadId();
            ready_ = true;
            UINT_PTR timer = SetTimer(nullptr, 0, static_cast<UINT>(kPollMs), nullptr);
            while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
                if (msg.message == WM_TIMER) ticks_.push_back(NowMicroseconds());
            }
            KillTimer(nullptr, timer);
        });
        while (!ready_) Sleep(1);
    }
    // Intervals between ticks inside [fromUs, toUs].
    std::vector<double> Stop(long long fromUs, long long toUs) {
        PostThreadMessageW(threadId_, WM_QUIT, 0, 0);
        thread_.join();
        std::vector<double> gaps;
        for (size_t i = 1; i < ticks_.size(); ++i)
            if (ticks_[i - 1] >= fromUs && ticks_[i] <= toUs) gaps.push_back((ticks_[i] - ticks_[i - 1]) / 1000.0);
        return gaps;
    }

private:
    std::thread thread_;
    std::atomic<bool> ready_{false};
    DWORD threadId_ = 0;
    std::vector<long long> ticks_;
};

double FileTimeSeconds(const FILETIME& f) {
    ULARGE_INTEGER u;
    u.LowPart = f.dwLowDateTime;
    u.HighPart = f.dwHighDateTime;
    return u.QuadPart / 1e7;
}

bool CpuSeconds(HANDLE process, double& seconds) {
    FILETIME created, exited, kernel, user;
    if (!GetProcessTimes(process, &created, &exited, &kernel, &user)) return false;
    seconds = FileTimeSeconds(kernel) + FileTimeSeconds(user);
    return true;
}

// The CPU time Linux counts for the process that runs Corvane.exe (all its threads): a
// cross-check of GetProcessTimes, which Wine answers from its own accounting. The process is the
// youngest under /proc whose command line is the program's path; false outside Wine.
class LinuxCpuClock {
public:
    explicit LinuxCpuClock(const std::wstring& program) : program_(program.begin(), program.end()) {
        WIN32_FIND_DATAW fd;
        HANDLE find = FindFirstFileW(L"Z:\\proc\\*", &fd);
        if (find == INVALID_HANDLE_VALUE) return;
        unsigned long long youngest = 0;
        do {
            if (!std::iswdigit(fd.cFileName[0])) continue;
            const std::wstring dir = std::wstring(L"Z:\\proc\\") + fd.cFileName;
            const std::string cmdline = ReadWholeFile(dir + L"\\cmdline");
            if (std::string(cmdline.c_str()) != program_) continue;
            unsigned long long started = 0, cpu = 0;
            if (ReadStat(dir + L"\\stat", cpu, started) && started >= youngest) {
                youngest = started;
                stat_ = dir + L"\\stat";
            }
        } while (FindNextFileW(find, &fd));
        FindClose(find);
    }
    bool Seconds(double& seconds) const {
        unsigned long long cpu = 0, started = 0;
        if (stat_.empty() || !ReadStat(stat_, cpu, started)) return false;
        seconds = cpu / 100.0;
        return true;
    }

private:
    // utime + stime and the start time, in clock ticks of 1/100 s.
    static bool ReadStat(const std::wstring& path, unsigned long long& cpu, unsigned long long& started) {
        const std::string stat = ReadWholeFile(path);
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

    std::string program_;
    std::wstring stat_;
};

// ---- the program ----------------------------------------------------------------------------

struct GotoResult {
    std::vector<double> latencyUs;
    int dropped = 0;
    int wrongTarget = 0;
};

// Gotos one after another on the slew port, each to a new target; the next is sent only once
// the simulator has received the last one and its one-millisecond slew has ended, so that every
// goto starts a new slew instead of being dropped as "already slewing".
GotoResult RunGotos(StellariumClient& client, SimLogTail& log, int count) {
    GotoResult r;
    log.Next();
    for (int i = 0; i < count; ++i) {
        const double ra = 0.5 + (i % 230) * 0.1, dec = ((i * 7) % 170) - 85.0;
        const long long sent = NowMicroseconds();
        if (!client.SendGoto(ra, dec)) {
            ++r.dropped;
            continue;
        }
        bool seen = false;
        const ULONGLONG until = GetTickCount64() + 3000;
        while (!seen && GetTickCount64() < until) {
            for (const SimLogLine& l : log.Next()) {
                double gotRa = 0, gotDec = 0;
                if (!CallArguments(l, "SlewToCoordinatesAsync", gotRa, gotDec)) continue;
                seen = true;
                if (std::fabs(gotRa - ra) > 2e-6 || std::fabs(gotDec - dec) > 2e-6) ++r.wrongTarget;
                r.latencyUs.push_back(static_cast<double>(l.us - sent));
            }
            if (!seen) Sleep(1);
        }
        if (!seen) ++r.dropped;
        Sleep(5);
    }
    return r;
}

int RunBenchmark(int gotos, int idleSeconds) {
    std::printf("Corvane benchmark: %d gotos, %d s idle; all times on this machine under Wine\n\n", gotos,
                idleSeconds);
    std::fflush(stdout);

    std::printf("Measuring the floors...\n");
    std::fflush(stdout);
    const LoopbackFloor loopback = MeasureLoopback(2000);
    std::wstring simError;
    const Stats simCall = MeasureSimulatorCall(500, simError);
    const double emptyProcessMs = MeasureEmptyProcessMs();
    const MemoryFigures floorWindow = MeasureFloorWindow(false), emptyWindow = MeasureFloorWindow(true);
    std::printf("\nFloors on this machine:\n");
    Line("loopback one way, median / p99", Fmt2("%.3f / %.3f ms", loopback.oneWayUs.median / 1000.0,
                                                loopback.oneWayUs.p99 / 1000.0),
         Fmt("%.0f packets", static_cast<double>(loopback.oneWayUs.n)), "");
    Line("loopback round trip, median / p99", Fmt2("%.3f / %.3f ms", loopback.roundTripUs.median / 1000.0,
                                                   loopback.roundTripUs.p99 / 1000.0),
         "", "");
    Line("simulator call, median / p99",
         simError.empty() ? Fmt2("%.3f / %.3f ms", simCall.median / 1000.0, simCall.p99 / 1000.0)
                          : std::string(simError.begin(), simError.end()),
         Fmt("%.0f calls", static_cast<double>(simCall.n)), "");
    Line("empty process, start to exit", Fmt("%.0f ms", emptyProcessMs), "", "");
    Line("window + system libraries, WS / peak", MemoryText(floorWindow), "", "");
    Line("empty window, WS / peak", MemoryText(emptyWindow), "", "");
    std::printf("\n");

    if (!WaitForFreePorts({10000, 10002, 10003}, 120000)) {
        std::printf("FAILED: another program keeps listening on the ports 10000, 10002 or 10003\n");
        return 0;
    }
    std::printf("Starting Corvane.exe...\n");
    std::fflush(stdout);
    StellariumFolder stellariumFolder;
    stellariumFolder.Prepare();
    const std::wstring logPath = TempFileName(L"corvane-bench-sim");
    CorvaneProcess program;
    if (!program.Start({{L"CORVANE_SIM_LOG", logPath},
                        {L"CORVANE_SIM_LOG_TIME", L"1"},
                        {L"CORVANE_SIM_SLEW_MS", L"1"},
                        {L"CORVANE_SIM_RA", L"0"},
                        {L"CORVANE_SIM_DEC", L"0"},
                        {L"CORVANE_SIM_CHOOSE", L"Corvane.SimTelescope"}})) {
        std::printf("FAILED: cannot start %ls\n", CorvaneExePath().c_str());
        return 0;
    }
    StellariumClient client;
    bool listening = false;
    const ULONGLONG until = GetTickCount64() + 60000;
    while (!(listening = client.TryConnect(kSlewPort)) && GetTickCount64() < until && program.Running()) Sleep(2);
    const double startupMs = (NowMicroseconds() - program.StartedUs()) / 1000.0;
    HWND main = listening ? WaitForMainWindow(program, 30000) : nullptr;
    if (!listening || !main) {
        std::printf("FAILED: Corvane.exe did not open its slew port%s; it shows %s\n",
                    listening ? " (no main window)" : "", DescribeTopLevel(program.Pid()).c_str());
        return 0;
    }
    std::printf("Connecting the simulated mount...\n");
    std::fflush(stdout);
    if (!SelectAndConnectMount(main)) {
        std::printf("FAILED: the simulated mount could not be chosen and connected\n");
        return 0;
    }
    WaitUntil([&] { return client.ReportCount() >= 2; }, 5000);

    std::printf("Sending %d gotos...\n", gotos);
    std::fflush(stdout);
    SimLogTail log(logPath);
    const GotoResult g = RunGotos(client, log, gotos);
    const Stats latency = Summarize(g.latencyUs);

    // The last slew's end hands back to the idle poll at the slewing poll's next tick.
    Sleep(1500);
    std::printf("Idle with the mount and a client connected for %d s...\n", idleSeconds);
    std::fflush(stdout);
    TimerFloor timerFloor;
    timerFloor.Start();
    const LinuxCpuClock linuxCpu(CorvaneExePath());
    double cpu0 = 0, cpu1 = 0, linux0 = 0, linux1 = 0;
    const bool cpuKnown0 = CpuSeconds(program.Handle(), cpu0);
    const bool linuxKnown0 = linuxCpu.Seconds(linux0);
    const long long idleFrom = NowMicroseconds();
    Sleep(static_cast<DWORD>(idleSeconds) * 1000);
    const long long idleTo = NowMicroseconds();
    const bool cpuKnown = CpuSeconds(program.Handle(), cpu1) && cpuKnown0;
    const bool linuxKnown = linuxCpu.Seconds(linux1) && linuxKnown0;
    const std::vector<double> timerGaps = timerFloor.Stop(idleFrom, idleTo);

    std::vector<double> gaps, deviations, timerDeviations;
    const auto reports = client.Reports();
    for (size_t i = 1; i < reports.size(); ++i)
        if (reports[i - 1].us >= idleFrom && reports[i].us <= idleTo)
            gaps.push_back((reports[i].us - reports[i - 1].us) / 1000.0);
    for (double x : gaps) deviations.push_back(std::fabs(x - kPollMs));
    for (double x : timerGaps) timerDeviations.push_back(std::fabs(x - kPollMs));
    const Stats interval = Summarize(gaps), deviation = Summarize(deviations);
    const Stats timerInterval = Summarize(timerGaps), timerDeviation = Summarize(timerDeviations);

    const MemoryFigures memory = MemoryOf(program.Handle());

    client.Close();
    program.Kill();
    DeleteFileW(logPath.c_str());

    const double idleSecondsMeasured = (idleTo - idleFrom) / 1e6;
    const double cpuPercent = cpuKnown ? (cpu1 - cpu0) / idleSecondsMeasured * 100.0 : -1;
    const double linuxPercent = linuxKnown ? (linux1 - linux0) / idleSecondsMeasured * 100.0 : -1;
    const double floorMedianMs = (loopback.oneWayUs.median + simCall.median) / 1000.0;
    const double floorP99Ms = (loopback.oneWayUs.p99 + simCall.p99) / 1000.0;

    std::printf("\n");
    Line("figure", "value", "floor", "target");
    Line("goto -> driver latency, median", Fmt("%.3f ms", latency.median / 1000.0), Fmt("%.3f ms", floorMedianMs),
         std::string("<= floor + 2 ms ") + Verdict(latency.n && latency.median / 1000.0 <= floorMedianMs + 2.0));
    Line("goto -> driver latency, p99", Fmt("%.3f ms", latency.p99 / 1000.0), Fmt("%.3f ms", floorP99Ms), "");
    Line("gotos measured / dropped / wrong", Fmt2("%.0f / %.0f", static_cast<double>(latency.n), g.dropped) +
                                                 Fmt(" / %.0f", g.wrongTarget),
         "", "");
    Line("report interval, mean", Fmt("%.2f ms", interval.mean), Fmt("%.2f ms (SetTimer)", timerInterval.mean),
         Fmt("poll %.0f ms +- 1 %% ", kPollMs) +
             Verdict(interval.n && std::fabs(interval.mean - kPollMs) <= kPollMs / 100));
    Line("report interval, mean deviation", Fmt("%+.2f ms", interval.mean - kPollMs),
         Fmt("%+.2f ms", timerInterval.mean - kPollMs), "");
    Line("report interval, p99 |deviation|", Fmt("%.2f ms", deviation.p99), Fmt("%.2f ms", timerDeviation.p99),
         std::string("<= 20 ms ") + Verdict(deviation.n && deviation.p99 <= 20.0));
    Line("reports in the idle period", Fmt("%.0f", static_cast<double>(interval.n + (interval.n ? 1 : 0))),
         Fmt("%.0f ticks", static_cast<double>(timerInterval.n + (timerInterval.n ? 1 : 0))), "");
    Line("idle CPU, mount and client connected", cpuKnown ? Fmt("%.3f %% of one core", cpuPercent) : "unknown", "",
         std::string("< 1 % ") + Verdict(cpuKnown && cpuPercent < 1.0));
    Line("  the same, as Linux counts it", linuxKnown ? Fmt("%.3f %% of one core", linuxPercent) : "unknown", "",
         std::string("< 1 % ") + Verdict(linuxKnown && linuxPercent < 1.0));
    Line("working set / peak", MemoryText(memory),
         floorWindow.known ? Fmt("%.1f MB (window+libs)", floorWindow.workingSetMb) : "unknown",
         std::string("<= floor + 5 MB ") +
             Verdict(memory.known && floorWindow.known && memory.workingSetMb <= floorWindow.workingSetMb + 5.0));
    Line("  above the floor / the empty window",
         memory.known && floorWindow.known && emptyWindow.known
             ? Fmt2("%+.1f MB / %+.1f MB", memory.workingSetMb - floorWindow.workingSetMb,
                    memory.workingSetMb - emptyWindow.workingSetMb)
             : "unknown",
         emptyWindow.known ? Fmt("%.1f MB (empty window)", emptyWindow.workingSetMb) : "unknown", "");
    Line("start -> first listening port", Fmt("%.0f ms", startupMs), Fmt("%.0f ms (empty process)", emptyProcessMs),
         "");
    std::fflush(stdout);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    int gotos = 250, idleSeconds = 60;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--noop") return 0;
        if (a == "--gotos" && i + 1 < argc) gotos = std::max(1, std::atoi(argv[++i]));
        if (a == "--idle-seconds" && i + 1 < argc) idleSeconds = std::max(1, std::atoi(argv[++i]));
    }
    return RunBenchmark(gotos, idleSeconds);
}
