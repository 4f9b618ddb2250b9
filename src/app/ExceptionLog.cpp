/*
 * Keeps a small per-thread ring of call stacks recorded as exceptions are raised, and turns a
 * chosen stack into the text of a log file named after the current minute. RecordRaise writes into
 * the ring without allocating. RaisedFrames searches it newest first by exception object and falls
 * back to the newest entry. FrameLine formats each address through the one global symboliser.
 * LogException takes the frames, formats them and writes the file; since the ring is thread_local,
 * a stack can only be found on the thread that raised it.
 */
#include "app/ExceptionLog.h"

#include <cstdint>

#include "common/Datamodule.h"
#include "toolkit/FileSys.h"

namespace exclog {
namespace {

// Plain data, so that the per-thread store needs no construction and a raise never allocates.
constexpr size_t kKeptRaises = 8;
// One recorded raise: the exception object's address, used only as a lookup key, and the first
// count entries of frames.
struct TRaise {
    const void* object;
    size_t count;
    const void* frames[kMaxFrames];
};
// next is the slot the next raise overwrites; used counts filled slots and stops at kKeptRaises.
struct TRaiseRing {
    TRaise entries[kKeptRaises];
    size_t next;
    size_t used;
};
thread_local TRaiseRing tRaises;

Symboliser* gSymboliser = nullptr;

std::vector<const void*> FramesOf(const TRaise& r) {
    return std::vector<const void*>(r.frames, r.frames + r.count);
}

// Prepends digits from the low nibble upward and pads with zeros up to width; the do-while makes
// zero give "0". For example 0x3C gives "3C" with width 1 and "0000003C" with width 8.
std::wstring Hex(uintmax_t value, int width) {
    static const wchar_t kDigits[] = L"0123456789ABCDEF";
    std::wstring out;
    do {
        out.insert(out.begin(), kDigits[value & 0xF]);
        value >>= 4;
    } while (value != 0 || static_cast<int>(out.size()) < width);
    return out;
}

// Keeps only the tens and units digits, so 7 gives "07" and 123 gives "23".
std::wstring TwoDigits(int v) {
    return std::wstring(1, static_cast<wchar_t>(L'0' + v / 10 % 10)) + static_cast<wchar_t>(L'0' + v % 10);
}

// Splits into two pairs: 2024 gives TwoDigits(20) + TwoDigits(24), that is "2024".
std::wstring FourDigits(int v) {
    return TwoDigits(v / 100) + TwoDigits(v % 100);
}

// Replaces the list's contents with one line per address, in the frames' order.
void RenderCallstack(const std::vector<const void*>& frames, std::vector<std::wstring>& lines) {
    lines.clear();
    for (const void* address : frames) lines.push_back(FrameLine(address));
}

}  // namespace

std::wstring LogFileName(const std::wstring& folder, const tk::LocalTime& t) {
    return tk::fs::JoinPath(folder, L"Cvane_debug") + FourDigits(t.year) + TwoDigits(t.month) + TwoDigits(t.day) +
           L"-" + TwoDigits(t.hour) + TwoDigits(t.minute) + L".txt";
}

void RecordRaise(const void* exceptionObject, const void* const* frames, size_t count) noexcept {
    TRaiseRing& ring = tRaises;
    TRaise& r = ring.entries[ring.next];
    r.object = exceptionObject;
    // Longer stacks keep only their first kMaxFrames addresses, the innermost ones.
    r.count = count < kMaxFrames ? count : kMaxFrames;
    for (size_t i = 0; i < r.count; ++i) r.frames[i] = frames[i];
    // After eight raises the slot wraps to 0, and the oldest entry is overwritten next.
    ring.next = (ring.next + 1) % kKeptRaises;
    if (ring.used < kKeptRaises) ++ring.used;
}

std::vector<const void*> RaisedFrames(const void* exceptionObject) {
    const TRaiseRing& ring = tRaises;
    for (size_t k = 1; k <= ring.used; ++k) {
        // k = 1 is the newest entry. With next = 2, k = 1 reads slot 1 and k = 3 wraps to slot 7.
        // Adding kKeptRaises keeps the unsigned index from going below zero.
        const TRaise& r = ring.entries[(ring.next + kKeptRaises - k) % kKeptRaises];
        if (r.object == exceptionObject) return FramesOf(r);
    }
    return LastRaisedFrames();
}

std::vector<const void*> LastRaisedFrames() {
    const TRaiseRing& ring = tRaises;
    if (ring.used == 0) return {};
    return FramesOf(ring.entries[(ring.next + kKeptRaises - 1) % kKeptRaises]);
}

void ClearRaisedFrames() {
    // Only the counters are reset. Old entries stay in memory but cannot be reached, because
    // lookups stop at used.
    tRaises.next = 0;
    tRaises.used = 0;
}

Symboliser* SetSymboliser(Symboliser* s) {
    Symboliser* old = gSymboliser;
    gSymboliser = s;
    return old;
}

std::wstring FrameLine(const void* address) {
    // Two hex digits per pointer byte, so the address is padded to 16 digits on a 64-bit build.
    std::wstring line = L"[" + Hex(reinterpret_cast<uintptr_t>(address), static_cast<int>(sizeof(void*) * 2)) + L"]";
    TCodeLocation where;
    // Without a symboliser, a successful resolve or a procedure name, the line is just the
    // bracketed address.
    if (!gSymboliser || !gSymboliser->Resolve(address, where) || where.procedureName.empty()) return line;
    line += L" ";
    if (!where.unitName.empty()) line += where.unitName + L".";
    line += where.procedureName;
    if (where.line > 0) {
        line += L" (Line " + std::to_wstring(where.line) + L", \"" + where.fileName + L"\"";
        if (where.procedureLine > 0 && where.line >= where.procedureLine)
            line += L" + " + std::to_wstring(where.line - where.procedureLine);
        line += L")";
    }
    // Once a procedure is known, its byte offset is always appended in unpadded hex.
    line += L" + $" + Hex(where.procedureOffset, 1);
    return line;
}

}  // namespace exclog

void GetCallstack(std::vector<std::wstring>& _sl) {
    // Uses the newest raise on this thread, not the stack of any particular exception object.
    exclog::RenderCallstack(exclog::LastRaisedFrames(), _sl);
}

void LogException(const std::exception& E, std::wstring& pLogFileName, bool _IncludeCallstack) {
    try {
        // Taken first: anything raised and caught on the way below records a stack of its own.
        const std::vector<const void*> frames = exclog::RaisedFrames(&E);
        pLogFileName = exclog::LogFileName(Globals.uPathStellariumConfig, tk::GetPlatform().Now());
        // The file is UTF-8 with CRLF line ends; the first line is the class name and the message.
        std::string text = WideToUtf8(ExceptionClassName(E) + L": " + ExceptionMessage(E)) + "\r\n";
        if (_IncludeCallstack) {
            std::vector<std::wstring> lines;
            exclog::RenderCallstack(frames, lines);
            for (const std::wstring& l : lines) text += WideToUtf8(l) + "\r\n";
        }
        if (!tk::fs::WriteFileReplace(pLogFileName, text))
            tk::GetPlatform().DebugOutput(L"LogException: could not write " + pLogFileName);
    } catch (...) {
        // The log is the last word on a failure already on its way to the user: losing it must
        // not add a second failure.
    }
}
