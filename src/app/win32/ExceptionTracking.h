#pragma once
// Exception tracking on Windows: the stack of every C++ throw (recorded by the throw wrapper of
// StackCapture.cpp), a guard around every event handler that turns a processor fault inside it
// into an exception carrying the fault's stack, a last-resort log for structured exceptions that
// nothing handles, and code addresses resolved from the program file's own symbol table.
//
// Programs linked with -Wl,--wrap=__cxa_throw switch tracking on as they start and off as they
// end (StackCapture.cpp); Start and Stop may be called again, they do nothing the second time.
#include <windows.h>

#include <cstddef>
#include <functional>

#include "app/ExceptionLog.h"

void StartExceptionTracking();
void StopExceptionTracking();

// Records the stack of the throw in progress for its exception object. skip: the innermost
// frames to leave out (the callers inside the throw machinery).
void RecordThrowStack(const void* exceptionObject, size_t skip) noexcept;

// Runs handler. An access violation or an integer division by zero inside it comes out as
// EAccessViolation or EDivByZero, with the stack of the fault recorded for the exception's log;
// system code that handles its own faults keeps doing so. The frames between the guard and the
// fault are left without running their destructors, as the program is meant to go on after
// the fault is reported; the tk::FaultCleanup objects of those frames run before the jump.
// C++ exceptions pass through unchanged.
void RunGuarded(const std::function<void()>& handler);

// Writes the exception log of a structured exception that no handler took, with the stack
// followed along the frame-pointer chain of its context. The unhandled-exception filter that
// tracking installs calls it, then leaves the process to the filter installed before, if any.
void LogUnhandledException(const EXCEPTION_POINTERS& info);

// "procedure + offset" of code addresses in the program file, from its COFF symbol table (the
// unit is the source file that defined the procedure). No line information: the compiler puts
// lines into debug sections, not into the symbol table.
exclog::Symboliser& ProgramSymboliser();
