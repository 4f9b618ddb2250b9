#pragma once
// The goto decoder and the tracking switch behind TformMain::PreparePacket and
// TformMain::EnableTelescopeTracking, as plain functions over a given telescope object (the main
// window passes AscomTelescope).
#include <string>

class TAscomTelescope;

// Switches the mount's tracking on when it is off and reads it back. When the mount still does
// not track, tells the user so and answers false. Driver errors propagate; a null Scope raises
// EInvalidOperation.
bool EnableTracking(TAscomTelescope* Scope);

// Validates one read of a client connection as a goto packet, switches tracking on, and decodes
// right ascension (hours) and declination (degrees), as numbers and as ANSI text. The outputs are
// meaningful only when pResultOK is true. Rejections go to the debugger output; an error while
// switching tracking on or decoding is shown in a system message box and goes no further.
void DecodeGotoPacket(TAscomTelescope* Scope, const std::string& pData, std::string& psDec, std::string& psRA,
                      double& pfDec, double& pfRA, bool& pResultOK);
