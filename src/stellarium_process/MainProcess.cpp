#include "app/Main.h"

void TformMain::RunStellarium() {}
void TformMain::btnStartStellariumClick() {}
bool IsStellariumRunning() { return false; }
void GiveStellariumFocus() {}

void TformMain::BindProcessEvents() {}
