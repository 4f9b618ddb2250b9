// Measures the real Corvane.exe with the simulated mount, each figure beside the floor this
// machine allows for the same work. The goto latency and the position reports are measured in
// turns: rounds in which Corvane.exe and the floor program corvane_bridge_floor.exe (and, with
// --compare, Corvane.exe of a second build) each get a block of gotos and an idle period of
// reports, so that a noisy minute of a shared machine falls on all of them. Each figure is printed
// for every program with its ratio or difference to the floor and the spread over the blocks.
// Idle CPU is measured in the same periods; memory and start-up against fixed floors.
// It prints; it never fails.
//
// Usage: corvane_bench.exe [--rounds R] [--gotos N] [--idle-seconds S] [--compare <build folder>]
// N gotos and S seconds of idle reports per program over the run, shared out over R rounds.
#include <cstdio>
#include <functional>

#include "Turns.h"

namespace {

using namespace bench;

// The period the reports are expected at. DeviationP99Ms measures each interval's distance from
// it, and PrintTargets accepts a mean interval within kPollMs / 100, i.e. 5 ms, of it.
constexpr double kPollMs = 500.0;

struct Options {
    // These are totals for the whole run, not per turn. RunBenchmark divides them by the rounds:
    // with the defaults, 240 / 6 = 40 gotos and 36 * 1000 / 6 = 6000 ms of idle reports per turn.
    int rounds = 6, gotos = 240, idleSeconds = 36;
    std::string compare;  // a second build folder, or ""
};

// ---- figures over blocks ---------------------------------------------------------------------

using Blocks = std::vector<const Block*>;

// Marks a figure with no samples. It is compared by exact equality, printed as "-", and passed on
// unchanged by Compare, so one unknown input makes the comparison unknown too.
constexpr double kNone = -1e300;

// Concatenates one sample vector of every block, in block order, so medians and percentiles are
// taken over all the samples together rather than as an average of per-block figures. The member
// pointer picks which vector.
std::vector<double> Pooled(const Blocks& blocks, std::vector<double> Block::*field) {
    std::vector<double> all;
    for (const Block* b : blocks) all.insert(all.end(), (b->*field).begin(), (b->*field).end());
    return all;
}

double GotoMedianMs(const Blocks& b) {
    // Block holds microseconds; the figure is in milliseconds. An empty pool, e.g. a set of blocks
    // with no gotos, gives kNone.
    const Stats s = Summarize(Pooled(b, &Block::gotoUs));
    return s.n ? s.median / 1000.0 : kNone;
}

double GotoP99Ms(const Blocks& b) {
    const Stats s = Summarize(Pooled(b, &Block::gotoUs));
    return s.n ? s.p99 / 1000.0 : kNone;
}

double CallsBeforeSlew(const Blocks& b) {
    const Stats s = Summarize(Pooled(b, &Block::callsBeforeSlew));
    return s.n ? s.median : kNone;
}

double IntervalMeanMs(const Blocks& b) {
    // A mean rather than a median, so a few long intervals do move it; PrintTargets holds it
    // against kPollMs.
    const Stats s = Summarize(Pooled(b, &Block::intervalsMs));
    return s.n ? s.mean : kNone;
}

double DeviationP99Ms(const Blocks& b) {
    std::vector<double> deviations;
    // Deviation on either side counts the same: intervals of 480 ms and 530 ms give 20 and 30.
    for (double x : Pooled(b, &Block::intervalsMs)) deviations.push_back(std::fabs(x - kPollMs));
    const Stats s = Summarize(deviations);
    return s.n ? s.p99 : kNone;
}

// Sums the CPU seconds and divides by the idle seconds of the same blocks only. A block whose
// field is negative is left out of both sums. For example, 0.06 s of CPU over 6 s idle gives 1.0.
// No block with a known value gives kNone.
double CpuPercent(const Blocks& blocks, double Block::*field) {
    double cpu = 0, seconds = 0;
    for (const Block* b : blocks) {
        if (b->*field < 0) continue;
        cpu += b->*field;
        seconds += b->idleSeconds;
    }
    return seconds > 0 ? cpu / seconds * 100.0 : kNone;
}

double WindowsCpuPercent(const Blocks& b) { return CpuPercent(b, &Block::cpuSeconds); }
double LinuxCpuPercent(const Blocks& b) { return CpuPercent(b, &Block::linuxCpuSeconds); }

// How one program's figure is set against another's: Ratio gives a / b, Difference gives a - b,
// and Nothing prints no comparison columns.
enum class Against { Ratio, Difference, Nothing };

// One printed row. `of` reduces a set of blocks to one number. PrintFigure calls it once on all of
// a participant's good blocks, and once per single block for the spread.
struct Figure {
    const char* name;
    // Must start with '%': SpreadText drops that first character and puts "%" or "%+" in its
    // place.
    const char* format;  // of a value, and of a difference (with a sign added)
    const char* unit;
    Against against;
    std::function<double(const Blocks&)> of;
};

// The rows print in this order. RunBenchmark also uses kFigures[0] for the per-round progress
// line.
const Figure kFigures[] = {
    {"goto -> driver latency, median", "%.3f", " ms", Against::Ratio, GotoMedianMs},
    {"goto -> driver latency, p99", "%.3f", " ms", Against::Ratio, GotoP99Ms},
    {"driver calls before the slew", "%.0f", "", Against::Nothing, CallsBeforeSlew},
    {"report interval, mean", "%.2f", " ms", Against::Difference, IntervalMeanMs},
    {"report interval, p99 |deviation|", "%.2f", " ms", Against::Difference, DeviationP99Ms},
    {"idle CPU, % of one core", "%.3f", "", Against::Difference, WindowsCpuPercent},
    {"  the same, as Linux counts it", "%.3f", "", Against::Difference, LinuxCpuPercent},
};

// What each floor stands for, printed with the figures; the README's Benchmark section says the same.
const char* const kFloorMeanings[] = {
    "goto -> driver latency: corvane_bridge_floor.exe, same toolchain and build: the goto packet by",
    "  WSAAsyncSelect in a window's message loop, decoded with the program's own packet code, the driver reads",
    "  a goto makes before the slew (names looked up per call) and the slew call, on the same simulated mount",
    "report interval and jitter: the same floor's 500 ms SetTimer, each tick reading the position with the",
    "  program's driver calls and sending one report",
    "idle CPU: the same floor program over its own idle periods, reporting to its client",
    "working set: corvane_floor.exe, a window with the system libraries the program loads and nothing else",
    "start-up: a process that starts and exits at once",
    "loopback and one driver call (measured once): the socket's own floor, back to back, and one bare call",
};

// ---- printing --------------------------------------------------------------------------------

void Row(const std::string& name, const std::vector<std::string>& cells) {
    // Left-justified columns: 36 characters for the name, 14 for each cell. Longer text is not cut
    // and pushes the rest of the row to the right.
    std::printf("  %-36s", name.c_str());
    for (const std::string& c : cells) std::printf(" %-14s", c.c_str());
    std::printf("\n");
}

std::string Value(const Figure& f, double v) {
    return v == kNone ? "-" : Fmt(f.format, v) + f.unit;
}

// a against b as the figure compares; kNone when either is unknown.
double Compare(const Figure& f, double a, double b) {
    // With Ratio, a non-positive b gives kNone instead of dividing by it. For example, 1.5 ms
    // against 0.5 ms gives 3, printed as x3.00.
    if (a == kNone || b == kNone) return kNone;
    if (f.against == Against::Ratio) return b > 0 ? a / b : kNone;
    return a - b;
}

std::string ComparisonText(const Figure& f, double c) {
    if (c == kNone) return "-";
    if (f.against == Against::Ratio) return Fmt("x%.2f", c);
    // Only positive values get an explicit "+"; a negative value carries printf's minus sign. For
    // example, 503.25 - 500.00 prints "+3.25 ms".
    return (c >= 0 ? "+" : "") + Fmt(f.format, c) + f.unit;
}

// Unknown values are dropped before the range is formed. If every value is unknown, the spread is
// "-".
std::string SpreadText(const Figure& f, const std::vector<double>& values, bool comparison) {
    std::vector<double> known;
    for (double v : values)
        if (v != kNone) known.push_back(v);
    if (known.empty()) return "-";
    if (comparison && f.against == Against::Ratio) return Range("x%.2f", known);
    // f.format + 1 skips the '%', so "%.2f" becomes "%+.2f" for comparisons, which shows their
    // sign, and stays "%.2f" for plain values.
    return Range((std::string(comparison ? "%+" : "%") + (f.format + 1)).c_str(), known);
}

std::string Verdict(bool met) {
    return met ? "[met]" : "[NOT met]";
}

// Holds every turn's block for every participant. The floor must be the last name: Floor() returns
// the last index, and PrintFixed and PrintTargets loop only below it.
struct Table {
    std::vector<std::string> names;          // the programs, the floor last
    // Failed blocks are kept here and filtered out by Of. Index r is the round, but a run that
    // stops early can leave some participants one block shorter.
    std::vector<std::vector<Block>> blocks;  // [participant][round]
    // What is compared: the first participant against the second, under a heading.
    struct Pair {
        // Indices into names and blocks. A Ratio comparison divides the first's figure by the
        // second's.
        size_t first, second;
        std::string head;
    };
    std::vector<Pair> pairs;

    size_t Floor() const { return names.size() - 1; }

    // Only the blocks whose failure text is empty. The pointers point into blocks[p], so they hold
    // only while that vector is not grown.
    Blocks Of(size_t p) const {
        Blocks all;
        for (const Block& b : blocks[p])
            if (b.failure.empty()) all.push_back(&b);
        return all;
    }

    // One column per program and then one per pair, the same order in which PrintFigure fills its
    // cells.
    void PrintHeads(const char* first) const {
        std::vector<std::string> heads = names;
        for (const Pair& pair : pairs) heads.push_back(pair.head);
        Row(first, heads);
    }

    void PrintFigure(const Figure& f) const {
        std::vector<std::string> cells, spreads;
        std::vector<double> whole;
        for (size_t p = 0; p < names.size(); ++p) {
            // The whole-run value pools the samples of all good blocks. The spread instead takes
            // the figure of each block alone.
            whole.push_back(f.of(Of(p)));
            cells.push_back(Value(f, whole.back()));
            std::vector<double> perBlock;
            for (const Block* b : Of(p)) perBlock.push_back(f.of({b}));
            spreads.push_back(SpreadText(f, perBlock, false));
        }
        // Figures that compare Against::Nothing get no pair columns, so their rows are shorter.
        if (f.against != Against::Nothing) {
            for (const Pair& pair : pairs) {
                cells.push_back(ComparisonText(f, Compare(f, whole[pair.first], whole[pair.second])));
                // Each round's blocks against each other: they were measured minutes apart at most.
                const auto& a = blocks[pair.first];
                const auto& b = blocks[pair.second];
                std::vector<double> perRound;
                // Rounds are paired by index up to the shorter list. A round where either turn
                // failed is skipped, so each spread value comes from two turns run close together.
                for (size_t r = 0; r < a.size() && r < b.size(); ++r)
                    if (a[r].failure.empty() && b[r].failure.empty())
                        perRound.push_back(Compare(f, f.of({&a[r]}), f.of({&b[r]})));
                spreads.push_back(SpreadText(f, perRound, true));
            }
        }
        Row(f.name, cells);
        Row("    spread over the blocks", spreads);
    }

    void PrintCounts() const {
        std::vector<std::string> gotos, reports;
        for (size_t p = 0; p < names.size(); ++p) {
            // Counts only the good blocks, as Of filters them. The dropped and wrong-target
            // tallies are summed over those blocks.
            size_t measured = 0, intervals = 0;
            int dropped = 0, wrong = 0;
            for (const Block* b : Of(p)) {
                measured += b->gotoUs.size();
                intervals += b->intervalsMs.size();
                dropped += b->dropped;
                wrong += b->wrongTarget;
            }
            gotos.push_back(Fmt("%zu / %d / %d", measured, dropped, wrong));
            reports.push_back(Fmt("%zu", intervals));
        }
        Row("gotos measured / dropped / wrong", gotos);
        Row("report intervals measured", reports);
    }

    // Memory after the idle periods and the start-up of the programs, against floors measured once.
    void PrintFixed(const MemoryFigures& floorWindow, const MemoryFigures& emptyWindow, double emptyProcessMs) const {
        std::vector<std::string> memory, memorySpread, aboveEmpty, startup, startupSpread, memoryVs, startupVs;
        // Only the programs get computed columns. The floor's column is filled from the floors
        // measured once, passed in.
        for (size_t p = 0; p < Floor(); ++p) {
            std::vector<double> sets, starts;
            for (const Block* b : Of(p)) {
                if (b->memory.known) sets.push_back(b->memory.workingSetMb);
                if (b->startupMs >= 0) starts.push_back(b->startupMs);
            }
            // The memory of the last good block, i.e. after that participant's final idle period.
            // No good block leaves the figures unknown.
            const MemoryFigures last = Of(p).empty() ? MemoryFigures{} : Of(p).back()->memory;
            // The median over the turns whose start-up time is known. -1 stands for no known
            // start.
            const double start = starts.empty() ? -1 : Summarize(starts).median;
            memory.push_back(MemoryText(last));
            memorySpread.push_back(Range("%.1f", sets));
            aboveEmpty.push_back(last.known && emptyWindow.known
                                     ? Fmt("%+.1f MB", last.workingSetMb - emptyWindow.workingSetMb)
                                     : "-");
            memoryVs.push_back(last.known && floorWindow.known
                                   ? Fmt("%+.1f MB", last.workingSetMb - floorWindow.workingSetMb)
                                   : "-");
            startup.push_back(start < 0 ? "-" : Fmt("%.0f ms", start));
            startupSpread.push_back(Range("%.0f", starts));
            startupVs.push_back(start < 0 ? "-" : Fmt("%+.0f ms", start - emptyProcessMs));
        }
        // Lays out a row as the programs' cells, then the floor's cell, then the comparison cells.
        // `programs` is taken by value, so the appends go to a copy.
        auto cells = [&](std::vector<std::string> programs, const std::string& floor,
                         const std::vector<std::string>& against) {
            programs.push_back(floor);
            programs.insert(programs.end(), against.begin(), against.end());
            return programs;
        };
        std::vector<std::string> heads(names.begin(), names.end());
        // Only pairs whose second member is the floor get a column here, because these comparisons
        // are only against the fixed floors. The "other vs this" pair gets none.
        for (const Pair& pair : pairs)
            if (pair.second == Floor()) heads.push_back(pair.head);
        Row("figure", heads);
        Row("working set / peak, after idle", cells(memory, MemoryText(floorWindow), memoryVs));
        Row("    spread over the blocks (MB)", memorySpread);
        // The comparison list is empty, so this row ends at the floor column.
        Row("    above the empty window", cells(aboveEmpty, MemoryText(emptyWindow), {}));
        Row("start -> first listening port", cells(startup, Fmt("%.0f ms", emptyProcessMs), startupVs));
        Row("    spread over the starts (ms)", startupSpread);
    }

    // A pass or fail per program. Any unknown figure counts as not met. The goto target is
    // relative to the floor's median from the same rounds, and the memory target is relative to
    // the window floor measured once.
    void PrintTargets(const MemoryFigures& floorWindow) const {
        std::vector<std::string> goto_, mean, deviation, cpu, memory;
        const double floorMedian = GotoMedianMs(Of(Floor()));
        for (size_t p = 0; p < Floor(); ++p) {
            const Blocks b = Of(p);
            const double median = GotoMedianMs(b), interval = IntervalMeanMs(b), p99 = DeviationP99Ms(b);
            const double wine = WindowsCpuPercent(b), linux = LinuxCpuPercent(b);
            const MemoryFigures last = b.empty() ? MemoryFigures{} : b.back()->memory;
            goto_.push_back(Verdict(median != kNone && floorMedian != kNone && median <= floorMedian + 2.0));
            // kPollMs / 100 is 5 ms, so a mean between 495 and 505 ms is met.
            mean.push_back(Verdict(interval != kNone && std::fabs(interval - kPollMs) <= kPollMs / 100));
            deviation.push_back(Verdict(p99 != kNone && p99 <= 20.0));
            cpu.push_back(Verdict(wine != kNone && wine < 1.0) + " " + Verdict(linux != kNone && linux < 1.0));
            memory.push_back(
                Verdict(last.known && floorWindow.known && last.workingSetMb <= floorWindow.workingSetMb + 5.0));
        }
        // The floor is left out here: it has no targets.
        Row("target", std::vector<std::string>(names.begin(), names.end() - 1));
        Row("goto median <= floor + 2 ms", goto_);
        Row("report interval 500 ms +- 1 %", mean);
        Row("report p99 |deviation| <= 20 ms", deviation);
        Row("idle CPU < 1 % (Wine, Linux)", cpu);
        Row("working set <= floor + 5 MB", memory);
    }
};

// ---- the run ---------------------------------------------------------------------------------

int RunBenchmark(const Options& o) {
    // Integer division: --gotos 10 --rounds 4 gives 2 per turn, 8 in all. The max keeps at least 1
    // goto and 1000 ms of idle reports per turn.
    const int gotosPerTurn = std::max(1, o.gotos / o.rounds);
    const int idleMsPerTurn = std::max(1000, o.idleSeconds * 1000 / o.rounds);
    std::printf("Corvane benchmark: %d round%s, in each a turn per program of %d gotos and %.1f s of idle reports\n",
                o.rounds, o.rounds == 1 ? "" : "s", gotosPerTurn, idleMsPerTurn / 1000.0);
    std::printf("All times on this machine under Wine; a machine shared with other work gives noisy figures:\n"
                "read each beside its floor, measured in the same rounds, and the spread over the blocks.\n\n");
    std::printf("Measuring the fixed floors...\n");
    std::fflush(stdout);
    // The fixed floors are measured before any participant starts, so none of the benchmarked
    // programs runs alongside them.
    const LoopbackFloor loopback = MeasureLoopback(2000);
    std::wstring callError;
    const Stats driverCall = MeasureDriverCall(500, callError);
    const double emptyProcessMs = MeasureEmptyProcessMs();
    // The rows below label the first as the window with the system libraries and the second as the
    // empty window.
    const MemoryFigures floorWindow = MeasureFloorWindow(false), emptyWindow = MeasureFloorWindow(true);
    Row("loopback one way, median / p99",
        {Fmt("%.3f / %.3f ms", loopback.oneWayUs.median / 1000.0, loopback.oneWayUs.p99 / 1000.0)});
    Row("loopback round trip, median / p99",
        {Fmt("%.3f / %.3f ms", loopback.roundTripUs.median / 1000.0, loopback.roundTripUs.p99 / 1000.0)});
    // If the driver call could not be measured, its error text is shown instead of the times. The
    // wide string is narrowed one character at a time.
    Row("one driver call, median / p99",
        {callError.empty() ? Fmt("%.3f / %.3f ms", driverCall.median / 1000.0, driverCall.p99 / 1000.0)
                           : std::string(callError.begin(), callError.end())});
    Row("empty process, start to exit", {Fmt("%.0f ms", emptyProcessMs)});
    Row("window + system libraries, WS / peak", {MemoryText(floorWindow)});
    Row("empty window, WS / peak", {MemoryText(emptyWindow)});
    std::printf("\n");

    e2e::StellariumFolder stellariumFolder;
    stellariumFolder.Prepare(e2e::WorkingStateSettings(kProgramPorts));
    ProgramSeat seat;
    // The environment variable names this build's folder; when it is unset, the current folder is
    // used.
    const char* thisBuild = std::getenv("CORVANE_BUILD_DIR");
    std::vector<std::unique_ptr<Participant>> participants;
    // The program's column is named "Corvane.exe" when it runs alone and "this build" when it is
    // compared.
    participants.push_back(MakeProgram(o.compare.empty() ? "Corvane.exe" : "this build", thisBuild ? thisBuild : ".",
                                       seat));
    if (!o.compare.empty()) {
        participants.push_back(MakeProgram("other build", o.compare, seat));
        std::printf("this build: %s\nother build: %s\n", thisBuild ? thisBuild : ".", o.compare.c_str());
    }
    // Added last so that Table::Floor() finds it at the last index.
    participants.push_back(MakeFloorProgram());

    Table table;
    table.blocks.resize(participants.size());
    for (const auto& p : participants) table.names.push_back(p->Name());
    if (o.compare.empty()) {
        table.pairs = {{0, 1, "vs floor"}};
    } else {
        // With --compare the indices are 0 this build, 1 the other build, 2 the floor. "other vs
        // this" divides the other build's latency by this build's.
        table.pairs = {{0, 2, "this vs floor"}, {1, 2, "other vs floor"}, {1, 0, "other vs this"}};
    }

    // A failed turn is left out of the figures; a program that fails twice in a row ends the run.
    std::vector<int> failuresInARow(participants.size(), 0);
    bool failed = false;
    for (int r = 0; r < o.rounds && !failed; ++r) {
        // Every other round the other way round, so that neither always follows the same one.
        for (size_t k = 0; k < participants.size() && !failed; ++k) {
            // With three participants, even rounds run 0, 1, 2 and odd rounds run 2, 1, 0.
            const size_t p = r % 2 == 0 ? k : participants.size() - 1 - k;
            table.blocks[p].push_back(RunTurn(*participants[p], gotosPerTurn, static_cast<DWORD>(idleMsPerTurn)));
            const Block& b = table.blocks[p].back();
            failuresInARow[p] = b.failure.empty() ? 0 : failuresInARow[p] + 1;
            if (!b.failure.empty())
                std::printf("FAILED in round %d, %s: %s\n", r + 1, participants[p]->Name().c_str(), b.failure.c_str());
            // When the run ends early, the rest of that round and all later rounds are skipped.
            // Participants after the failing one then have one block fewer, and the tables print
            // what was collected.
            failed = failuresInARow[p] >= 2;
        }
        std::printf("round %d of %d: goto median", r + 1, o.rounds);
        // The size check skips a participant that has no block for this round.
        for (size_t p = 0; p < participants.size(); ++p)
            if (static_cast<int>(table.blocks[p].size()) > r)
                std::printf(" %s %s", participants[p]->Name().c_str(),
                            Value(kFigures[0], GotoMedianMs({&table.blocks[p][static_cast<size_t>(r)]})).c_str());
        std::printf("\n");
        std::fflush(stdout);
    }
    // Releases the process held by the shared seat before the tables are printed.
    seat.process.reset();

    std::printf("\nIn turns (%d rounds; spread: lowest..highest of the blocks, and of the rounds' comparisons):\n",
                o.rounds);
    table.PrintHeads("figure");
    for (const Figure& f : kFigures) table.PrintFigure(f);
    table.PrintCounts();
    std::printf("\nAgainst floors measured once (the floor column: the window program and the empty process):\n");
    table.PrintFixed(floorWindow, emptyWindow, emptyProcessMs);
    std::printf("\nTargets:\n");
    table.PrintTargets(floorWindow);

    std::printf("\nWhat the floors stand for:\n");
    for (const char* line : kFloorMeanings) std::printf("  %s\n", line);
    std::fflush(stdout);
    // Always 0, even after failed turns: the run reports its failures in its output.
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    // Flags may come in any order, and unknown arguments are ignored. A flag with no value after
    // it is ignored.
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--noop") return 0;
        const bool hasValue = i + 1 < argc;
        // Separate ifs: each flag consumes its own value. A non-number reads as 0 through atoi and
        // is raised to 1.
        if (a == "--rounds" && hasValue) o.rounds = std::max(1, std::atoi(argv[++i]));
        if (a == "--gotos" && hasValue) o.gotos = std::max(1, std::atoi(argv[++i]));
        if (a == "--idle-seconds" && hasValue) o.idleSeconds = std::max(1, std::atoi(argv[++i]));
        if (a == "--compare" && hasValue) o.compare = argv[++i];
    }
    return RunBenchmark(o);
}
