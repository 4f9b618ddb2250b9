#include "app/Main.h"

void TformMain::PreparePacket(const std::string&, std::string&, std::string&, double&, double&, bool& pResultOK) {
    pResultOK = false;
}

bool TformMain::EnableTelescopeTracking() {
    return false;
}

void SendPacket(tk::ClientSocket&, const TPacketToStellarium&) {}
