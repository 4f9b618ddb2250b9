#pragma once
// Automation over COM: objects are created from their ProgIDs as in-process or local servers
// and reached through IDispatch, every member looked up by name at each call.
#include <string>

#include "bridge/Automation.h"

// Initialises COM on the calling thread (single-threaded apartment) and installs the COM factory
// as the program's automation factory. Call once at start-up on the GUI thread.
void InstallComAutomation();
// Restores the previous factory and ends this thread's use of COM; call on the same thread after
// the last automation object has been released.
void UninstallComAutomation();

// The text of automation errors for an HRESULT: a short description followed by the code, for
// example "Invalid class string (0x800401F3)". Wine has no message texts for COM codes, so the
// codes the program meets are named here.
std::wstring ComErrorText(long hr);
