#pragma once
// What this machine allows, measured once per run and not in turns with the program: the
// loopback socket, one bare driver call, a process start, the memory of a window program; and
// the process clocks the turns read.
#include <winsock2.h>
#include <windows.h>

#include <string>

#include "BenchStats.h"

namespace bench {

struct LoopbackFloor {
    Stats oneWayUs, roundTripUs;
};

// A 20-byte packet to an echo thread of this process and back, back to back over loopback TCP.
LoopbackFloor MeasureLoopback(int rounds);

// SlewToCoordinatesAsync straight into the simulated mount, late-bound as the program calls it,
// with its call log written as in the program's run; error says why there is no figure.
Stats MeasureDriverCall(int calls, std::wstring& error);

// Start to exit of a program that does nothing (this one with --noop).
double MeasureEmptyProcessMs();

struct MemoryFigures {
    bool known = false;
    double workingSetMb = 0, peakMb = 0;
};

MemoryFigures MemoryOf(HANDLE process);
std::string MemoryText(const MemoryFigures& m);

// corvane_floor.exe (beside this program) once its window shows and has settled; bare: the
// empty window alone, without the system libraries the program loads.
MemoryFigures MeasureFloorWindow(bool bare);

// User and kernel time of a process as Windows (here: Wine) counts it.
bool CpuSeconds(HANDLE process, double& seconds);

// The CPU time Linux counts for the process that runs a program (all its threads): a
// cross-check of CpuSeconds, which Wine answers from its own accounting. The process is the
// youngest under /proc whose command line starts with the program's path; none outside Wine.
class LinuxCpuClock {
public:
    LinuxCpuClock() = default;
    explicit LinuxCpuClock(const std::wstring& program);
    bool Seconds(double& seconds) const;

private:
    std::wstring stat_;
};

}  // namespace bench
