#pragma once
// The programs measured in turns: Corvane.exe of one or two builds and the floor program
// corvane_bridge_floor.exe, each driving its own copy of the simulated mount and reached by a
// client that speaks Stellarium's telescope protocol. A turn connects the client, measures the
// position reports over an idle period, sends a block of gotos and disconnects.
#include <memory>
#include <string>
#include <vector>

#include "MachineFloors.h"
#include "wingui/e2e/CorvaneRun.h"

namespace bench {

// Corvane.exe's ports in the benchmark, which runs it in a network of its own where it can.
constexpr e2e::ProgramPorts kProgramPorts{10000, 10002, 10003};

// What one turn of one program measured.
struct Block {
    std::string failure;                  // "" when the turn ran
    std::vector<double> gotoUs;           // a goto's send to SlewToCoordinatesAsync at the mount
    std::vector<double> callsBeforeSlew;  // driver calls between the send and the slew
    int dropped = 0, wrongTarget = 0;
    std::vector<double> intervalsMs;      // between position reports while idle
    double idleSeconds = 0;
    double cpuSeconds = -1, linuxCpuSeconds = -1;  // over the idle period; negative: unknown
    MemoryFigures memory;                 // after the idle period
    double startupMs = -1;                // start to the first listening port, when this turn started it
};

class Participant {
public:
    Participant(std::string name, const std::wstring& logStem);
    virtual ~Participant();
    Participant(const Participant&) = delete;
    Participant& operator=(const Participant&) = delete;

    const std::string& Name() const { return name_; }
    // Readies the program for a turn (starting it when it does not run) and connects client to
    // its slew port; "" or what stands in the way. startupMs: set when this started the program.
    virtual std::string Begin(e2e::StellariumClient& client, double& startupMs) = 0;
    virtual HANDLE Process() const = 0;
    virtual const LinuxCpuClock& LinuxCpu() const = 0;
    e2e::SimLogTail& Log() { return log_; }
    int& GotosSent() { return gotosSent_; }

protected:
    // The simulated mount's settings for the program's environment: its own call log, stamped.
    e2e::EnvVars SimulatorEnvironment() const;

private:
    std::string name_;
    std::wstring logPath_;
    e2e::SimLogTail log_;
    int gotosSent_ = 0;
};

// Only one Corvane.exe runs at a time (one instance per user, fixed ports): the builds share
// this seat, and a build's turn ends another build's run.
struct ProgramSeat {
    std::unique_ptr<e2e::CorvaneProcess> process;
    const Participant* owner = nullptr;
    HWND main = nullptr;
    LinuxCpuClock linuxCpu;
};

// Corvane.exe of a build folder (a Linux or Windows path).
std::unique_ptr<Participant> MakeProgram(std::string name, std::string buildDir, ProgramSeat& seat);
// corvane_bridge_floor.exe of this build, started at once.
std::unique_ptr<Participant> MakeFloorProgram();

Block RunTurn(Participant& p, int gotos, DWORD idleMs);

}  // namespace bench
