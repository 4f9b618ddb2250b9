#pragma once
// The goto decoder and the tracking switch behind TBridgePanel::PreparePacket and
// TBridgePanel::EnableTelescopeTracking, as plain functions over a given telescope object (the
// panel passes AscomTelescope), and the sender of one position report.
#include <string>

#include "toolkit/ServerSocket.h"

class TAscomTelescope;
struct TPacketToStellarium;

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

// Puts one position report on one client connection.
void SendPacket(tk::ClientSocket& Socket, const TPacketToStellarium& Data);
