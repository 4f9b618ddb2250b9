#pragma once
// The texts and tests of "Update Stellarium Configuration...": which Stellarium versions the
// program was made for, whether each port ends in its command's key digit, and the messages the
// update asks and tells. Each message takes the font tag of the colour scheme in use and is
// complete HTML, ready for the message dialog.
#include <array>
#include <string>

// "0.14.3", "0.15.0" or "0.15.1", compared exactly as text.
bool IsSupportedStellariumVersion(const std::wstring& version);

std::wstring UnknownVersionMessage(const std::wstring& fontColour);
std::wstring UnsupportedVersionMessage(const std::wstring& fontColour, const std::wstring& version);

// One command's port as its spin edit shows it and its primary key as its list shows it.
struct TPortAndKey {
    std::wstring port;
    std::wstring key;
};
// Slew, sync and cancel, in this order.
using TPortsAndKeys = std::array<TPortAndKey, 3>;

// Port 1000N goes with key N: the fifth character of the port's text is the key's text. A port
// text shorter than that matches no key.
bool PortMatchesKey(const TPortAndKey& command);
// The first command (0 slew, 1 sync, 2 cancel) whose port does not match its key; -1 when all do.
int FirstPortKeyMismatch(const TPortsAndKeys& commands);
// The advice shown when a port and its key differ; it lists all three pairs.
std::wstring PortKeyConsistencyMessage(const std::wstring& fontColour, const TPortsAndKeys& commands);

std::wstring UpdateConfirmationMessage(const std::wstring& fontColour, const std::wstring& configFile);
std::wstring ClearTelescopesJsonQuestion(const std::wstring& fontColour);
std::wstring RestartStellariumWarning(const std::wstring& fontColour);
// Why the update stopped after Stellarium's config.ini had been written but telescopes.json could
// not be.
std::wstring TelescopesJsonNotWrittenMessage(const std::wstring& fontColour, const std::wstring& fileName);
