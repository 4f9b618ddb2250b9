#pragma once
// The exception log: one file per unhandled exception in Stellarium's user-data folder, with the
// exception's class name and message on its first line and the call stack recorded when the
// exception was raised below it.
//
// The stack is captured by the platform layer at the moment of raising (on Windows, a wrapper of
// the C++ runtime's throw and a guard around every event handler that catches processor faults)
// and kept per thread until the log is written; natively nothing records unless a test does.
// Code addresses become text through a symboliser that the platform layer installs.
#include <cstddef>
#include <string>
#include <vector>

#include "toolkit/Exceptions.h"
#include "toolkit/Platform.h"

// Processor faults inside an event handler, raised as exceptions by the Windows layer.
CORVANE_EXCEPTION_CLASS(EAccessViolation, Exception)
CORVANE_EXCEPTION_CLASS(EDivByZero, Exception)
// Any other structured exception of the system that reaches the last-resort log.
CORVANE_EXCEPTION_CLASS(EExternalException, Exception)

// Writes the log of E (created anew: an older log of the same minute is overwritten) and returns
// its full name in pLogFileName. The call stack follows line 1 when _IncludeCallstack is true.
// Never throws: a log that cannot be written is given up (one line goes to the debugger output),
// and pLogFileName still names the file it was meant to be.
void LogException(const std::exception& E, std::wstring& pLogFileName, bool _IncludeCallstack);
// The lines of the stack of the last exception raised on this thread, innermost frame first.
void GetCallstack(std::vector<std::wstring>& _sl);

namespace exclog {

// folder + "\Cvane_debug" + "yyyymmdd-hhmm" + ".txt".
std::wstring LogFileName(const std::wstring& folder, const tk::LocalTime& t);

// ---- stacks recorded when exceptions are raised ----

constexpr size_t kMaxFrames = 62;

// Keeps the code addresses of the stack (innermost first, at most kMaxFrames) for the exception
// object being raised. Called on every raise, so it neither allocates nor throws. A handful of
// recent raises are kept per thread, so an exception thrown and caught while another one is on
// its way to the handler does not take the first one's stack.
void RecordRaise(const void* exceptionObject, const void* const* frames, size_t count) noexcept;
// The frames recorded for that exception object; when it has none, those of the last raise on
// this thread (empty when nothing was recorded).
std::vector<const void*> RaisedFrames(const void* exceptionObject);
std::vector<const void*> LastRaisedFrames();
void ClearRaisedFrames();

// ---- code addresses as text ----

struct TCodeLocation {
    std::wstring unitName;       // the source unit (file name without its folder and extension)
    std::wstring procedureName;
    size_t procedureOffset = 0;  // bytes from the procedure's first instruction
    std::wstring fileName;       // with line information only
    int line = 0;                // 0: no line information
    int procedureLine = 0;       // the procedure's first line
};

class Symboliser {
public:
    virtual ~Symboliser() = default;
    // false when nothing is known about the address.
    virtual bool Resolve(const void* address, TCodeLocation& where) = 0;
};

// Installs s (nullptr: addresses stay bare); returns the previous one.
Symboliser* SetSymboliser(Symboliser* s);

// One frame of a logged stack: the address in brackets, then unit and procedure with the
// offset into it, and line, file and line offset where they are known:
//   [00401719] Unit.Procedure + $3C
//   [00401719] Unit.Procedure (Line 120, "Unit.cpp" + 4) + $3C
std::wstring FrameLine(const void* address);

}  // namespace exclog
