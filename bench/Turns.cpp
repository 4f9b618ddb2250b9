/*
 * Runs the benchmark's turns against two kinds of participant: a build of the main program, which
 * shares one seat with other builds and is started only when the seat holds no running copy of its
 * own, and the floor program, which the constructor starts on a free port. Each participant points
 * its simulated mount at its own call log through environment variables, and RunGotos reads that
 * log to time each goto from its send to the mount's SlewToCoordinatesAsync. RunTurn calls Begin,
 * measures CPU, report intervals and memory over an idle period, sends the gotos, and then closes
 * the client between two reports.
 */
#include "Turns.h"

#include <cstdlib>

namespace bench {

using namespace e2e;

namespace {

constexpr int kSlewPort = kProgramPorts.slew;

// The shared helpers find Corvane.exe through CORVANE_BUILD_DIR: pointed at a build while it
// starts, then back.
class BuildDirScope {
public:
    // Keeps the earlier value, "" when the variable was unset; _putenv with "NAME=" and an empty
    // value removes the variable, so a variable that was unset before is unset again afterwards.
    explicit BuildDirScope(const std::string& dir) {
        const char* old = std::getenv("CORVANE_BUILD_DIR");
        old_ = old ? old : "";
        _putenv(("CORVANE_BUILD_DIR=" + dir).c_str());
    }
    ~BuildDirScope() { _putenv(("CORVANE_BUILD_DIR=" + old_).c_str()); }
    BuildDirScope(const BuildDirScope&) = delete;
    BuildDirScope& operator=(const BuildDirScope&) = delete;

private:
    std::string old_;
};

class ProgramBuild : public Participant {
public:
    ProgramBuild(std::string name, std::string buildDir, ProgramSeat& seat)
        : Participant(std::move(name), L"corvane-bench-program"), buildDir_(std::move(buildDir)), seat_(seat) {}

    std::string Begin(StellariumClient& client, double& startupMs) override {
        // A program that this build started and that still runs is only reconnected; otherwise
        // Start launches it, first dropping whatever another build left in the seat.
        std::string failure = seat_.owner == this && seat_.process && seat_.process->Running()
                                  ? (client.Connect(kSlewPort) ? "" : "Corvane.exe no longer listens on its slew port")
                                  : Start(client, startupMs);
        // Another program on this machine may have taken the port first: the connection counts
        // only when this Corvane.exe shows it took it.
        if (failure.empty() &&
            !WaitUntil([&] { return !StatusLineStartingWith(seat_.main, L"Ctrl ").empty(); }, 5000))
            failure = "Corvane.exe did not take the connection on port 10000 (another program listening there?)";
        // A program that failed a turn is started afresh for the next.
        if (!failure.empty()) seat_.process.reset();
        return failure;
    }

    // Null while no process is held; CPU reads on it then fail, and the turn's CPU figures stay
    // unknown.
    HANDLE Process() const override { return seat_.process ? seat_.process->Handle() : nullptr; }
    const LinuxCpuClock& LinuxCpu() const override { return seat_.linuxCpu; }

private:
    static std::string Narrow(const std::wstring& s) { return std::string(s.begin(), s.end()); }

    std::string Start(StellariumClient& client, double& startupMs) {
        // The seat is cleared and claimed before the port wait, so a failure below leaves no
        // process for the next Begin to reuse.
        seat_.process.reset();
        seat_.owner = this;
        if (!WaitForFreePorts(kProgramPorts.All(), 120000))
            return "another program keeps listening on the ports 10000, 10002 or 10003";
        // The scope lasts until Start returns, so the helpers called below resolve this build's
        // executable.
        BuildDirScope build(buildDir_);
        seat_.process = std::make_unique<CorvaneProcess>();
        CorvaneProcess& program = *seat_.process;
        EnvVars env = SimulatorEnvironment();
        env.push_back({L"CORVANE_SIM_CHOOSE", L"Corvane.SimTelescope"});
        if (!program.Start(env)) return "cannot start " + Narrow(CorvaneExePath());
        bool listening = false;
        // Tries to connect every 2 ms for up to 60 s and stops early if the program exits;
        // startupMs is taken whatever the outcome, from the process's own start stamp.
        const ULONGLONG until = GetTickCount64() + 60000;
        while (!(listening = client.TryConnect(kSlewPort)) && GetTickCount64() < until && program.Running()) Sleep(2);
        startupMs = (NowMicroseconds() - program.StartedUs()) / 1000.0;
        seat_.main = listening ? WaitForMainWindow(program, 30000) : nullptr;
        if (!listening || !seat_.main)
            return std::string("Corvane.exe did not open its slew port") + (listening ? " (no main window)" : "") +
                   "; it shows " + DescribeTopLevel(program.Pid());
        if (!SelectAndConnectMount(seat_.main)) return "the simulated mount could not be chosen and connected";
        // The /proc lookup runs only once the program listens and has its mount connected, so its
        // process is there to be found.
        seat_.linuxCpu = LinuxCpuClock(CorvaneExePath());
        // Settled once the idle poll has reported twice.
        WaitUntil([&] { return client.ReportCount() >= 2; }, 5000);
        return "";
    }

    std::string buildDir_;
    ProgramSeat& seat_;
};

class FloorProgram : public Participant {
public:
    FloorProgram() : Participant("floor", L"corvane-bench-floor") { Start(); }
    ~FloorProgram() override {
        if (!pi_.hProcess) return;
        TerminateProcess(pi_.hProcess, 0);
        WaitForSingleObject(pi_.hProcess, 10000);
        CloseHandle(pi_.hThread);
        CloseHandle(pi_.hProcess);
    }

    std::string Begin(StellariumClient& client, double&) override {
        // A zero-time wait returns WAIT_TIMEOUT only while the process is still running.
        if (!pi_.hProcess || WaitForSingleObject(pi_.hProcess, 0) != WAIT_TIMEOUT)
            return "corvane_bridge_floor.exe did not start or has ended";
        return client.Connect(port_, 30000) ? "" : "corvane_bridge_floor.exe does not listen on its port";
    }

    HANDLE Process() const override { return pi_.hProcess; }
    const LinuxCpuClock& LinuxCpu() const override { return linuxCpu_; }

private:
    // A port free on all interfaces now, for the floor to listen on.
    static int FreePort() {
        support::StartWinsockOnce();
        SOCKET s = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_ANY);
        int len = sizeof a;
        int port = 0;
        // Port 0 lets the system choose a port; the socket is closed again at once, and the result
        // is 0 if bind or getsockname fails.
        if (bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 &&
            getsockname(s, reinterpret_cast<sockaddr*>(&a), &len) == 0)
            port = ntohs(a.sin_port);
        closesocket(s);
        return port;
    }

    // Started with this process's environment and the simulator's settings in it.
    void Start() {
        port_ = FreePort();
        const std::wstring path = BuildDir() + L"\\corvane_bridge_floor.exe";
        std::wstring cmd = L"\"" + path + L"\" --port " + std::to_wstring(port_);
        const EnvVars env = SimulatorEnvironment();
        // CreateProcessW with a null environment gives the child a copy of this process's
        // environment, so the settings are set here only for the start and removed right after it.
        for (const auto& kv : env) SetEnvironmentVariableW(kv.first.c_str(), kv.second.c_str());
        STARTUPINFOW si{};
        si.cb = sizeof si;
        if (!CreateProcessW(nullptr, &cmd[0], nullptr, nullptr, FALSE, 0, nullptr, BuildDir().c_str(), &si, &pi_))
            pi_ = {};
        for (const auto& kv : env) SetEnvironmentVariableW(kv.first.c_str(), nullptr);
        StellariumClient probe;
        // The probe connects only once the floor listens, so the /proc lookup finds a running
        // process; if the probe fails, the clock stays empty.
        if (pi_.hProcess && probe.Connect(port_, 30000)) linuxCpu_ = LinuxCpuClock(path);
    }

    PROCESS_INFORMATION pi_{};
    int port_ = 0;
    LinuxCpuClock linuxCpu_;
};

bool IsDriverCall(const SimLogLine& l) {
    // Log lines that start with GET, PUT or CALL are driver calls; no other line is counted.
    for (const char* kind : {"GET ", "PUT ", "CALL "})
        if (l.text.compare(0, std::strlen(kind), kind) == 0) return true;
    return false;
}

// Gotos one after another on the slew port, each to a new target; the next is sent only once the
// mount has received the last one and its one-millisecond slew has ended, so that every goto
// starts a new slew instead of being dropped as "already slewing".
void RunGotos(Participant& p, StellariumClient& client, int count, Block& b) {
    SimLogTail& log = p.Log();
    // Drains what the log holds now, so only lines written during this block are read.
    log.Next();
    for (int n = 0; n < count; ++n) {
        // The counter lives on the participant, so targets keep changing across turns: i = 3 gives
        // ra 0.8 and dec -64, and i = 30 gives ra 3.5 and dec -45.
        const int i = p.GotosSent()++;
        const double ra = 0.5 + (i % 230) * 0.1, dec = ((i * 7) % 170) - 85.0;
        const long long sent = NowMicroseconds();
        if (!client.SendGoto(ra, dec)) {
            ++b.dropped;
            continue;
        }
        bool seen = false;
        int calls = 0;
        const ULONGLONG until = GetTickCount64() + 3000;
        while (!seen && GetTickCount64() < until) {
            for (const SimLogLine& l : log.Next()) {
                // Lines stamped before the send belong to earlier work, and once the slew has been
                // found the rest of the batch is skipped.
                if (seen || l.us < sent) continue;
                double gotRa = 0, gotDec = 0;
                if (!CallArguments(l, "SlewToCoordinatesAsync", gotRa, gotDec)) {
                    // Every other driver call made between the send and the slew is counted.
                    calls += IsDriverCall(l);
                    continue;
                }
                seen = true;
                // A slew whose arguments are more than 2e-6 away from the target still gets timed,
                // but it also counts as a wrong target.
                if (std::fabs(gotRa - ra) > 2e-6 || std::fabs(gotDec - dec) > 2e-6) ++b.wrongTarget;
                b.gotoUs.push_back(static_cast<double>(l.us - sent));
                b.callsBeforeSlew.push_back(calls);
            }
            if (!seen) Sleep(1);
        }
        // No matching slew within 3 s counts as a drop, just as a failed send does.
        if (!seen) ++b.dropped;
        // The 5 ms pause lets the one-millisecond slew end before the next goto is sent.
        Sleep(5);
    }
}

}  // namespace

// logPath_ is declared before log_, so it is already set when log_ is built from it.
Participant::Participant(std::string name, const std::wstring& logStem)
    : name_(std::move(name)), logPath_(TempFileName(logStem)), log_(logPath_) {}

Participant::~Participant() {
    DeleteFileW(logPath_.c_str());
}

EnvVars Participant::SimulatorEnvironment() const {
    // The mount starts at 0, 0 each time it is created.
    return {{L"CORVANE_SIM_LOG", logPath_},
            {L"CORVANE_SIM_LOG_TIME", L"1"},
            {L"CORVANE_SIM_SLEW_MS", L"1"},
            {L"CORVANE_SIM_RA", L"0"},
            {L"CORVANE_SIM_DEC", L"0"}};
}

std::unique_ptr<Participant> MakeProgram(std::string name, std::string buildDir, ProgramSeat& seat) {
    return std::make_unique<ProgramBuild>(std::move(name), std::move(buildDir), seat);
}

std::unique_ptr<Participant> MakeFloorProgram() {
    return std::make_unique<FloorProgram>();
}

Block RunTurn(Participant& p, int gotos, DWORD idleMs) {
    Block b;
    StellariumClient client;
    b.failure = p.Begin(client, b.startupMs);
    // A failed Begin returns a block that holds only the failure and, when it was set, startupMs.
    if (!b.failure.empty()) return b;
    // The idle period starts at a report, once the connection is taken and the poll runs.
    WaitUntil([&] { return client.ReportCount() >= 1; }, 5000, 2);

    double cpu0 = 0, cpu1 = 0, linux0 = 0, linux1 = 0;
    // Each CPU difference is stored only if both of its reads succeed; otherwise it stays -1,
    // meaning unknown.
    const bool cpuKnown0 = CpuSeconds(p.Process(), cpu0);
    const bool linuxKnown0 = p.LinuxCpu().Seconds(linux0);
    const long long from = NowMicroseconds();
    Sleep(idleMs);
    const long long to = NowMicroseconds();
    if (CpuSeconds(p.Process(), cpu1) && cpuKnown0) b.cpuSeconds = cpu1 - cpu0;
    if (p.LinuxCpu().Seconds(linux1) && linuxKnown0) b.linuxCpuSeconds = linux1 - linux0;
    b.idleSeconds = (to - from) / 1e6;
    const std::vector<Report> reports = client.Reports();
    // Only intervals with both reports inside the idle window count: reports at from + 100 ms, +
    // 600 ms and + 1100 ms give 500 and 500.
    for (size_t i = 1; i < reports.size(); ++i)
        if (reports[i - 1].us >= from && reports[i].us <= to)
            b.intervalsMs.push_back((reports[i].us - reports[i - 1].us) / 1000.0);
    b.memory = MemoryOf(p.Process());

    RunGotos(p, client, gotos, b);
    // Away between two reports, so that no report is under way to a closing connection.
    const size_t seen = client.ReportCount();
    WaitUntil([&] { return client.ReportCount() > seen; }, 1500, 2);
    client.Close();
    return b;
}

}  // namespace bench
