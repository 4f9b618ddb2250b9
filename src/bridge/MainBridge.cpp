#include "app/Main.h"

bool TformMain::IsTelescopeConnected() { return false; }
bool TformMain::IsTelescopeConnectedWithMsg() { return false; }
bool TformMain::IsStellariumConnected() { return false; }
void TformMain::UpdateScopeStatus() {}
void TformMain::ConnectTelescope() {}
void TformMain::cbConnectClick() {}
void TformMain::btnSelectMountClick() {}
void TformMain::Timer1Timer() {}
void TformMain::Timer2Timer() {}
void TformMain::ActivateSlewPort() {}
void TformMain::ActivateSyncPort() {}
void TformMain::ActivateCancelPort() {}
void TformMain::DeactivateSlewPort() {}
void TformMain::DeactivateSyncPort() {}
void TformMain::DeactivateCancelPort() {}
void TformMain::ActivateAllPorts() {}
void TformMain::DeactivateAllPorts() {}
void TformMain::ServerSocketSlewAccept(tk::ClientSocket&) {}
void TformMain::ServerSocketSyncAccept(tk::ClientSocket&) {}
void TformMain::ServerSocketCancelAccept(tk::ClientSocket&) {}
void TformMain::ServerSocketSlewClientRead(tk::ClientSocket&) {}
void TformMain::ServerSocketSyncClientRead(tk::ClientSocket&) {}
void TformMain::ServerSocketCancelClientRead(tk::ClientSocket&) {}
void TformMain::ServerSocketSlewClientDisconnect(tk::ClientSocket&) {}
void TformMain::ServerSocketSlewClientError(tk::ClientSocket&, tk::TErrorEvent, int&) {}
void TformMain::ServerSocketSyncClientError(tk::ClientSocket&, tk::TErrorEvent, int&) {}
void TformMain::ServerSocketCancelClientError(tk::ClientSocket&, tk::TErrorEvent, int&) {}
void TformMain::rbJ2000Click() {}
void TformMain::rbJNOWClick() {}
void TformMain::cbUseSlewPrimaryKeyClick() {}
void TformMain::cbUseSyncPrimaryKeyClick() {}
void TformMain::cbUseCancelPrimaryKeyClick() {}
void TformMain::cbUseSlewAltKeyClick() {}
void TformMain::cbUseSyncAltKeyClick() {}
void TformMain::cbUseCancelAltKeyClick() {}
void TformMain::cmbSlewPrimaryKeyChange() {}
void TformMain::cmbSyncPrimaryKeyChange() {}
void TformMain::cmbCancelPrimaryKeyChange() {}
void TformMain::cmbSlewAltKeyChange() {}
void TformMain::cmbSyncAltKeyChange() {}
void TformMain::cmbCancelAltKeyChange() {}
void TformMain::editPortSlewChange() {}
void TformMain::editPortSyncChange() {}
void TformMain::editPortCancelChange() {}
std::wstring TformMain::CheckPortsAndUncheckUseIfAConflict() { return {}; }
std::wstring TformMain::CheckPrimaryKeysAndUncheckUseIfAConflict() { return {}; }
std::wstring TformMain::CheckAlternateKeysAndUncheckUseIfAConflict() { return {}; }
void TformMain::ShowUpdateBanner() {}


void TformMain::BindBridgeEvents() {}
